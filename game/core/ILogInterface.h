// The identity an object logs under: LogTool prefixes every warning and error with its class name.
// Relies on RTTI for the default name; a class may override it with a shorter or stable one.
#pragma once

#include <string>
#include <typeinfo>

// Implemented by every object that logs through LogTool.
class ILogInterface {
public:
    virtual ~ILogInterface() = default;

    // The name that prefixes this object's log lines. Default: the full (demangled) name of the
    // object's dynamic type, e.g. "LevelSystem" or "tbx::Foo".
    virtual std::string LogClassName() const;

protected:
    ILogInterface() = default;
    ILogInterface(const ILogInterface&) = default;
    ILogInterface& operator=(const ILogInterface&) = default;
};

// The readable full name of a type as the compiler knows it ("LevelSystem", "Command_MoveItem").
std::string DemangledTypeName(const std::type_info& type);

// The readable full name of T, for callers that log on behalf of a type without an instance.
template <class T>
std::string TypeName() {
    return DemangledTypeName(typeid(T));
}
