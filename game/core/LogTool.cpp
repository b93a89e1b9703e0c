// LogTool and the default log identity; lines go to eng::Log (stderr, log file, sinks).
#include "game/core/LogTool.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

// Formats bracketed log lines and hands warnings and errors to eng::Log, while the Log overloads
// drop their input. The shortest warning and error forms get the name from the object's virtual
// LogClassName, whose default demangles its RTTI name; the longer forms use the caller's name and
// ignore the object. LogMessage formats for both levels.
std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so its owner has to release it with std::free
    // rather than delete.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // Copies the text into the result before name frees the buffer; if demangling fails, the raw
    // RTTI name is returned.
    if (status == 0 && name) return name.get();
    return type.name();
}

// Dereferencing makes typeid report the dynamic type, though inside a base constructor or
// destructor that is still the base.
std::string ILogInterface::LogClassName() const { return DemangledTypeName(typeid(*this)); }

void LogTool::Log(const ILogInterface&, std::string_view) {}
void LogTool::Log(const ILogInterface&, std::string_view, std::string_view) {}
void LogTool::Log(const ILogInterface&, std::string_view, std::string_view, std::string_view) {}

void LogTool::WarnLog(const ILogInterface& self, std::string_view message) {
    eng::Log::Warning(LogMessage(message, self.LogClassName()));
}

void LogTool::WarnLog(const ILogInterface&, std::string_view message, std::string_view className) {
    eng::Log::Warning(LogMessage(message, className));
}

void LogTool::WarnLog(const ILogInterface&, std::string_view message, std::string_view className,
                      std::string_view transformName) {
    eng::Log::Warning(LogMessage(message, className, transformName));
}

void LogTool::ErrLog(const ILogInterface& self, std::string_view message) {
    eng::Log::Error(LogMessage(message, self.LogClassName()));
}

void LogTool::ErrLog(const ILogInterface&, std::string_view message, std::string_view className) {
    eng::Log::Error(LogMessage(message, className));
}

void LogTool::ErrLog(const ILogInterface&, std::string_view message, std::string_view className,
                     std::string_view transformName) {
    eng::Log::Error(LogMessage(message, className, transformName));
}

std::string LogTool::LogMessage(std::string_view message, std::string_view className) {
    std::string text;
    text.reserve(className.size() + message.size() + 3);
    text.append("[").append(className).append("]:").append(message);
    return text;
}

std::string LogTool::LogMessage(std::string_view message, std::string_view className,
                                std::string_view transformName) {
    std::string text;
    // The 6 covers "[" (1), "],[" (3) and "]:" (2), so the appends fit in one allocation.
    text.reserve(className.size() + transformName.size() + message.size() + 6);
    text.append("[").append(className).append("],[").append(transformName).append("]:").append(message);
    return text;
}
