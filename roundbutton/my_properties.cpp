#include "roundbutton/my_properties.h"

#include <string>

#include "roundbutton/round_button.h"

namespace orbkey {

using platform::com::Result;
using platform::com::Status;
using platform::com::StatusCode;
using platform::com::Variant;

namespace {
Status noMembers() {
    return Status::error(StatusCode::MemberNotFound, "the property page has no members");
}
}  // namespace

void MyProperties::release() {
    delete this;
}

platform::com::ComponentObject* MyProperties::create(platform::com::ServerModule& module) {
    return new MyProperties(module);
}

Result<Variant> MyProperties::getProperty(DispatchId) {
    return noMembers();
}
Status MyProperties::putProperty(DispatchId, const Variant&) {
    return noMembers();
}
Status MyProperties::putPropertyRef(DispatchId, const Variant&) {
    return noMembers();
}
Result<Variant> MyProperties::invokeMethod(DispatchId, const std::vector<Variant>&) {
    return noMembers();
}
Result<DispatchId> MyProperties::idOfName(std::string_view) {
    return noMembers();
}

std::vector<platform::com::ServerModule::ClassDef> serverClasses() {
    return {
        {kRoundButtonClassId, kRoundButtonProgId, &RoundButton::create},
        {kMyPropertiesClassId, kMyPropertiesProgId, &MyProperties::create},
    };
}

}  // namespace orbkey
