// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/component/component_typeinfo.h"
#include "platform/component/component_types.h"

// The identity of the Orbkey library: ids that hosts rely on and that never change.
namespace orbkey {

using platform::com::DispatchId;
using platform::com::guid;

inline constexpr platform::com::Guid kTypeLibraryId = guid("{4DDB2384-EDD5-4678-9842-AB05AB3B12C7}");
inline constexpr platform::com::Guid kRoundButtonClassId = guid("{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");
inline constexpr platform::com::Guid kRoundButtonInterfaceId = guid("{D1053203-73AD-4C02-8412-B9CD328A0431}");
inline constexpr platform::com::Guid kRoundButtonEventsId = guid("{50860E3B-54D0-4AEA-A55E-2030D7EBB4FC}");
inline constexpr platform::com::Guid kMyPropertiesClassId = guid("{F49594FD-E2C8-4C6A-884B-1368F2A93694}");
inline constexpr platform::com::Guid kMyPropertiesInterfaceId =
    guid("{DE47357D-A393-4213-8C89-BDF69A31C03E}");

inline constexpr const char* kRoundButtonProgId = "Orbkey.RoundButton";
inline constexpr const char* kMyPropertiesProgId = "Orbkey.MyProperties";

// Dispatch ids of the members of _RoundButton.
namespace dispid {
inline constexpr DispatchId BackColor = 0x6803000C;
inline constexpr DispatchId ForeColor = 0x6803000B;
inline constexpr DispatchId Enabled = platform::com::kDispidEnabled;
inline constexpr DispatchId Font = platform::com::kDispidFont;
inline constexpr DispatchId Refresh = 0x6003000D;
inline constexpr DispatchId AutoRedraw = 0x6803000A;
inline constexpr DispatchId Caption = 0x68030009;
inline constexpr DispatchId FillColor = 0x68030008;
inline constexpr DispatchId FillStyle = 0x68030007;
inline constexpr DispatchId FontSize = 0x68030006;
inline constexpr DispatchId ToolTipText = 0x68030005;
inline constexpr DispatchId Dead = 0x68030004;
inline constexpr DispatchId Selected = 0x68030003;
inline constexpr DispatchId TeamAWon = 0x68030002;
inline constexpr DispatchId TeamBWon = 0x68030001;
inline constexpr DispatchId Spare = 0x68030000;
}  // namespace dispid

// Dispatch ids of the events of __RoundButton.
namespace eventid {
inline constexpr DispatchId Click = 1;
inline constexpr DispatchId DblClick = 2;
inline constexpr DispatchId Hide = 3;
inline constexpr DispatchId Resize = 4;
}  // namespace eventid

// Everything the library publishes about itself.
platform::com::TypeLibraryInfo typeLibrary();

}  // namespace orbkey
