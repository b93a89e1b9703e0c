// Game-side logging: warnings and errors prefixed with the logging object's class name, written to
// the engine's platform log. Information logging is switched off and writes nothing.
#pragma once

#include <string>
#include <string_view>

#include "game/core/ILogInterface.h"

class LogTool {
public:
    // Information logging: writes nothing, whatever the arguments.
    static void Log(const ILogInterface& self, std::string_view message);
    static void Log(const ILogInterface& self, std::string_view message, std::string_view className);
    static void Log(const ILogInterface& self, std::string_view message, std::string_view className,
                    std::string_view transformName);

    // Warning log line "[<self.LogClassName()>]:<message>", or with the given class name, or
    // "[<className>],[<transformName>]:<message>".
    static void WarnLog(const ILogInterface& self, std::string_view message);
    static void WarnLog(const ILogInterface& self, std::string_view message, std::string_view className);
    static void WarnLog(const ILogInterface& self, std::string_view message, std::string_view className,
                        std::string_view transformName);

    // Error log lines, formatted as the warnings are.
    static void ErrLog(const ILogInterface& self, std::string_view message);
    static void ErrLog(const ILogInterface& self, std::string_view message, std::string_view className);
    static void ErrLog(const ILogInterface& self, std::string_view message, std::string_view className,
                       std::string_view transformName);

    // "[" + className + "]:" + message
    static std::string LogMessage(std::string_view message, std::string_view className);
    // "[" + className + "],[" + transformName + "]:" + message
    static std::string LogMessage(std::string_view message, std::string_view className,
                                  std::string_view transformName);
};
