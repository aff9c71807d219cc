// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/component/component_types.h"

// What a component library publishes about itself: its library, its classes,
// their interfaces and members, as a designer or a script host reads them.
namespace platform::com {

using DispatchId = std::int32_t;

// The platform's standard dispatch ids.
inline constexpr DispatchId kDispidEnabled = -514;
inline constexpr DispatchId kDispidFont = -512;

enum class ValueType { Void, Bool, Int16, Int32, Single, Text, Color, Font };

enum class MemberKind { PropertyGet, PropertyLet, PropertySetRef, Method };

struct ParameterInfo {
    std::string name;
    ValueType type = ValueType::Void;
    friend bool operator==(const ParameterInfo&, const ParameterInfo&) = default;
};

// One entry of an interface: a property's get and its let (or set by
// reference) are two entries under one dispatch id, the get first.
struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Method;
    DispatchId id = 0;
    ValueType type = ValueType::Void;  // what a get returns, or a method's result
    std::vector<ParameterInfo> parameters;
    std::string description;  // empty when the member has none
    friend bool operator==(const MemberInfo&, const MemberInfo&) = default;
};

struct InterfaceInfo {
    std::string name;
    Guid id;
    bool dual = false;
    std::vector<MemberInfo> members;  // in interface order
};

struct ClassInfo {
    std::string name;
    Guid id;
    std::string progId;
    InterfaceInfo defaultInterface;
    std::optional<InterfaceInfo> eventInterface;  // the events it raises, if any
};

struct TypeLibraryInfo {
    std::string name;
    Guid id;
    std::uint16_t majorVersion = 0;
    std::uint16_t minorVersion = 0;
    std::string description;
    std::vector<ClassInfo> classes;

    const ClassInfo* findClass(const Guid& classId) const {
        for (const ClassInfo& c : classes) {
            if (c.id == classId) {
                return &c;
            }
        }
        return nullptr;
    }
};

}  // namespace platform::com
