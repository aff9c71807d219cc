// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/component/component_property_bag.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "roundbutton/orbkey_identity.h"
#include "stone_host.h"
#include "tests/support/linked_control.h"

// These tests load the libOrbkey.so that the build put in the bin folder,
// as the game does, through the manifest written beside it; where the control
// is linked in instead (the browser build), the run time serves it from there.
namespace orbkey {
namespace {

namespace fs = std::filesystem;
using platform::com::ComponentRuntime;
using platform::com::MemberKind;
using platform::com::StatusCode;
using platform::com::ValueType;
using platform::com::Variant;

// Exercises the Orbkey component through the component run time. It covers creating a round button
// by class id, property round trips by dispatch id, and the type information it reports. It also
// covers when the library may unload, how each creation failure is reported, and registration into
// the per-user registry. Most tests get the run time from the fixture, which reads the manifest in
// the bin folder and keeps a registry in its own temporary folder. Tests that need a real library
// file are skipped when the control is linked in. The lifetime test shows that created objects can
// outlive the run time.
const fs::path kBin = WADEWAY_BIN_DIR;
const fs::path kLibraryFile = kBin / "libOrbkey.so";

// The library as the run time knows it: its file, or the linked control's name.
fs::path library() {
    // When the control is linked in, the run time identifies it by the name "Orbkey" instead of a
    // file path.
    return wadeway_test::controlIsLinkedIn() ? fs::path("Orbkey") : kLibraryFile;
}

// A temporary folder made by mkdtemp and removed with its contents on destruction; removal errors
// are ignored through the error code.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the buffer of pattern is
        // passed and then reused as the path.
        std::string pattern = (fs::temp_directory_path() / "orbkey-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::temp_directory_path();
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned.
        std::ofstream(path_ / name) << text;
        return path_ / name;
    }

  private:
    fs::path path_;
};

class OrbkeyRuntime : public ::testing::Test {
  protected:
    TempFolder temp;
    // Declared after temp so the folder exists when the run time is built with its registry path.
    ComponentRuntime runtime{{kBin / platform::com::kManifestFileName, temp.path() / "components.registry"}};
};

TEST_F(OrbkeyRuntime, CreatesAStoneByClassIdThatRestoresAndRaisesItsEvents) {
    // The prog id resolves to the same class id the identity header gives.
    ASSERT_EQ(*runtime.classIdOf("Orbkey.RoundButton"), kRoundButtonClassId);
    auto site = platform::ControlSite::create(runtime, kRoundButtonClassId, "RoundButton1", 11,
                                              {4095, 4260, 1935, 1935});
    ASSERT_TRUE(site.ok()) << site.status().message;
    std::vector<int> events;
    (*site)->onEvent = [&](int n) { events.push_back(n); };
    // Keys are lower case, as a loaded property bag presents them; the font is passed as a shared
    // font object.
    platform::com::MemoryPropertyBag bag({{"font", Variant(std::make_shared<platform::com::FontObject>(
                                                       platform::font("Arial Black", 48, true)))},
                                          {"fillstyle", Variant(std::int16_t{0})},
                                          {"fontsize", Variant(48.0f)}});

    ASSERT_TRUE((*site)->load(bag).ok());
    (*site)->clickAt(40, 300);

    // One click at (40, 300) raises event 2 and then event 1, which the event list checked below
    // names DblClick and Click.
    EXPECT_EQ(events, (std::vector<int>{2, 1}));
    EXPECT_EQ((*site)->caption(), "M");
    EXPECT_EQ((*site)->label().left(), 30);
    // The site still holds a live object, so the library must report that it cannot unload.
    EXPECT_FALSE(*runtime.canUnloadNow(library()));
}

TEST_F(OrbkeyRuntime, EveryMemberRoundTripsByDispatchId) {
    auto made =
        platform::ControlSite::create(runtime, kRoundButtonClassId, "RoundButton1", 0, {0, 0, 1935, 1935});
    ASSERT_TRUE(made.ok()) << made.status().message;
    platform::ControlSite& site = **made;
    // Gives the control its defaults before any property is set.
    site.initNew();
    auto font = std::make_shared<platform::com::FontObject>(platform::font("Arial", 12));

    struct Case {
        DispatchId id;
        Variant value;
        Variant expected;
    };
    // Each case pairs the value set with the value read back. Most come back unchanged, but the
    // Text "7" is coerced to Int16 7 for FillStyle and Int16 14 becomes Single 14.0 for FontSize.
    // Spare is tried at the lowest Int16, -32768.
    const Case cases[] = {
        {dispid::BackColor, Variant(std::int32_t{0x00123456}), Variant(std::int32_t{0x00123456})},
        {dispid::ForeColor, Variant::color(platform::kSystemWindowBackground),
         Variant::color(platform::kSystemWindowBackground)},
        {dispid::Enabled, Variant(platform::kFalse), Variant(platform::kFalse)},
        {dispid::AutoRedraw, Variant(platform::kFalse), Variant(platform::kFalse)},
        {dispid::Caption, Variant("ZAP (3 )"), Variant("ZAP (3 )")},
        {dispid::FillColor, Variant(std::int32_t{0x00FFFF00}), Variant(std::int32_t{0x00FFFF00})},
        {dispid::FillStyle, Variant("7"), Variant(std::int16_t{7})},
        {dispid::FontSize, Variant(std::int16_t{14}), Variant(14.0f)},
        {dispid::ToolTipText, Variant("tip"), Variant("tip")},
        {dispid::Dead, Variant(platform::kTrue), Variant(platform::kTrue)},
        {dispid::Selected, Variant(platform::kTrue), Variant(platform::kTrue)},
        {dispid::TeamAWon, Variant(platform::kTrue), Variant(platform::kTrue)},
        {dispid::TeamBWon, Variant(platform::kTrue), Variant(platform::kTrue)},
        {dispid::Spare, Variant(std::int16_t{-32768}), Variant(std::int16_t{-32768})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.describe());
        ASSERT_TRUE(site.setProperty(c.id, c.value).ok());
        EXPECT_EQ(*site.getProperty(c.id), c.expected);
    }

    // Font is assigned by reference, matching its PropertySetRef member below, and must read back
    // as the same shared object.
    ASSERT_TRUE(site.setPropertyRef(dispid::Font, Variant(font)).ok());
    EXPECT_EQ(*site.getProperty(dispid::Font)->toFont(), font);
    EXPECT_TRUE(site.invoke(dispid::Refresh).ok());
    // An id the control does not define fails with MemberNotFound.
    EXPECT_EQ(site.getProperty(0x12345).status().code, StatusCode::MemberNotFound);
    // The name is given in lower case yet resolves, so lookup by name ignores case.
    EXPECT_EQ(*site.dispatch().idOfName("teamawon"), dispid::TeamAWon);
}

TEST_F(OrbkeyRuntime, TypeInformationNamesTheLibraryItsClassesAndEveryMember) {
    // Created directly by class id, without a control site, just to reach its type information.
    auto object = runtime.createInstance(kRoundButtonClassId);
    ASSERT_TRUE(object.ok()) << object.status().message;
    const platform::com::TypeLibraryInfo library = (*object)->dispatch().typeLibrary();

    EXPECT_EQ(library.name, "Orbkey");
    EXPECT_EQ(library.description, "Orbkey");
    EXPECT_EQ(library.majorVersion, 1);
    EXPECT_EQ(library.minorVersion, 0);
    EXPECT_EQ(library.id.toString(), "{4DDB2384-EDD5-4678-9842-AB05AB3B12C7}");
    // The library describes two classes: the button first, then the property page.
    ASSERT_EQ(library.classes.size(), 2u);
    const auto& button = library.classes[0];
    const auto& page = library.classes[1];
    EXPECT_EQ(button.name, "RoundButton");
    EXPECT_EQ(button.id.toString(), "{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}");
    EXPECT_EQ(button.defaultInterface.name, "_RoundButton");
    EXPECT_EQ(button.defaultInterface.id.toString(), "{D1053203-73AD-4C02-8412-B9CD328A0431}");
    EXPECT_TRUE(button.defaultInterface.dual);
    ASSERT_TRUE(button.eventInterface.has_value());
    EXPECT_EQ(button.eventInterface->name, "__RoundButton");
    EXPECT_EQ(button.eventInterface->id.toString(), "{50860E3B-54D0-4AEA-A55E-2030D7EBB4FC}");
    EXPECT_EQ(page.name, "MyProperties");
    EXPECT_EQ(page.id.toString(), "{F49594FD-E2C8-4C6A-884B-1368F2A93694}");
    EXPECT_EQ(page.defaultInterface.name, "_MyProperties");
    EXPECT_EQ(page.defaultInterface.id.toString(), "{DE47357D-A393-4213-8C89-BDF69A31C03E}");

    // Members in interface order; each property's get, then its let or set.
    struct Expected {
        const char* name;
        DispatchId id;
        ValueType type;
        const char* description;
        bool byReference = false;
    };
    // Listed in interface order. The byReference flag only marks Font, whose setter is a set by
    // reference rather than a let.
    const Expected properties[] = {
        {"BackColor", 0x6803000C, ValueType::Color,
         "Returns/sets the background color used to display text and graphics in an object."},
        {"ForeColor", 0x6803000B, ValueType::Color,
         "Returns/sets the foreground color used to display text and graphics in an object."},
        {"Enabled", -514, ValueType::Bool,
         "Returns/sets a value that determines whether an object can respond to user-generated events."},
        {"Font", -512, ValueType::Font, "Returns a Font object.", true},
        {"Refresh", 0x6003000D, ValueType::Void, "Forces a complete repaint of a object."},
        {"AutoRedraw", 0x6803000A, ValueType::Bool,
         "Returns/sets the output from a graphics method to a persistent bitmap."},
        {"Caption", 0x68030009, ValueType::Text,
         "Returns/sets the text displayed in an object's title bar or below an object's icon."},
        {"FillColor", 0x68030008, ValueType::Color,
         "Returns/sets the color used to fill in shapes, circles, and boxes."},
        {"FillStyle", 0x68030007, ValueType::Int16, "Returns/sets the fill style of a shape."},
        {"FontSize", 0x68030006, ValueType::Single,
         "Specifies the size (in points) of the font that appears in each row for the given level."},
        {"ToolTipText", 0x68030005, ValueType::Text,
         "Returns/sets the text displayed when the mouse is paused over the control."},
        {"Dead", 0x68030004, ValueType::Bool, "Is this finished with?"},
        {"Selected", 0x68030003, ValueType::Bool, ""},
        {"TeamAWon", 0x68030002, ValueType::Bool, "Did team A win this one?"},
        {"TeamBWon", 0x68030001, ValueType::Bool, "Did team B win this one?"},
        {"Spare", 0x68030000, ValueType::Int16, "Spare integer property"},
    };
    std::vector<platform::com::MemberInfo> expected;
    for (const Expected& p : properties) {
        // Refresh is the one entry that is a method, so it gets a single Method member with no
        // parameters instead of a get and set pair.
        if (p.id == 0x6003000D) {
            expected.push_back({p.name, MemberKind::Method, p.id, ValueType::Void, {}, p.description});
            continue;
        }
        // Each property yields a get returning its type, then a setter returning Void with one
        // parameter named New_ plus the property name.
        expected.push_back({p.name, MemberKind::PropertyGet, p.id, p.type, {}, p.description});
        expected.push_back({p.name,
                            p.byReference ? MemberKind::PropertySetRef : MemberKind::PropertyLet,
                            p.id,
                            ValueType::Void,
                            {{std::string("New_") + p.name, p.type}},
                            p.description});
    }
    EXPECT_EQ(button.defaultInterface.members, expected);

    const char* click = "Occurs when the user presses and then releases a mouse button over an object.";
    // Event dispatch ids run 1 to 4; Click and DblClick share one description.
    const std::vector<platform::com::MemberInfo> events = {
        {"Click", MemberKind::Method, 1, ValueType::Void, {}, click},
        {"DblClick", MemberKind::Method, 2, ValueType::Void, {}, click},
        {"Hide",
         MemberKind::Method,
         3,
         ValueType::Void,
         {},
         "Occurs when the control's Visible property changes to False."},
        {"Resize",
         MemberKind::Method,
         4,
         ValueType::Void,
         {},
         "Occurs when a form is first displayed or the size of an object changes."},
    };
    EXPECT_EQ(button.eventInterface->members, events);
}

TEST_F(OrbkeyRuntime, TheLibraryMayUnloadOnlyWithoutLiveObjectsOrFactoryLocks) {
    // Holding the factory alone does not keep the library from unloading, as the next check shows.
    auto factory = runtime.classFactory(kRoundButtonClassId);
    ASSERT_TRUE(factory.ok()) << factory.status().message;
    const fs::path kLibrary = library();
    EXPECT_TRUE(*runtime.canUnloadNow(kLibrary));

    platform::com::ObjectPtr button;
    ASSERT_TRUE((*factory)->createInstance(button).ok());
    auto page = runtime.createInstance(kMyPropertiesClassId);
    ASSERT_TRUE(page.ok()) << page.status().message;
    // The property page is created without a control attached.
    EXPECT_EQ((*page)->control(), nullptr);
    // Any live object, button or page, keeps the library from unloading.
    EXPECT_FALSE(*runtime.canUnloadNow(kLibrary));
    button.reset();
    EXPECT_FALSE(*runtime.canUnloadNow(kLibrary)) << "the page still lives";
    page->reset();
    EXPECT_TRUE(*runtime.canUnloadNow(kLibrary));

    (*factory)->lockServer(true);
    EXPECT_FALSE(*runtime.canUnloadNow(kLibrary));
    runtime.freeUnusedLibraries();
    EXPECT_TRUE(runtime.isLoaded(kLibrary));
    (*factory)->lockServer(false);
    // With no objects and no locks left, freeUnusedLibraries unloads the library.
    runtime.freeUnusedLibraries();
    EXPECT_FALSE(runtime.isLoaded(kLibrary));
}

TEST(OrbkeyRuntimeLifetime, AnObjectThatOutlivesTheRunTimeKeepsItsLibraryLoaded) {
    TempFolder temp;
    std::unique_ptr<platform::ControlSite> site;
    {
        // The run time lives only in this block; its registry path "none" is not expected to
        // exist.
        ComponentRuntime runtime({kBin / platform::com::kManifestFileName, temp.path() / "none"});
        auto made = platform::ControlSite::create(runtime, kRoundButtonClassId, "RoundButton1", 0,
                                                  {0, 0, 1935, 1935});
        ASSERT_TRUE(made.ok()) << made.status().message;
        site = std::move(*made);
    }
    // The site is used after its run time is gone, and this must work because the object keeps its
    // own library loaded.
    site->initNew();
    EXPECT_TRUE(site->setCaption("still here").ok());
    EXPECT_EQ(site->caption(), "still here");
    site.reset();
}

// The path of a loaded shared library that is not a component library.
fs::path someOtherLibrary() {
    // dladdr on std::free finds the file of the shared library that holds free. That library has
    // no DllGetClassObject entry point. A fixed path is used if dladdr gives no file name.
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&std::free), &info);
    return info.dli_fname != nullptr ? fs::path(info.dli_fname) : fs::path("/lib/x86_64-linux-gnu/libc.so.6");
}

TEST(OrbkeyRuntimeErrors, EachFailureToCreateSaysWhichClassWhichLibraryAndWhy) {
    if (wadeway_test::controlIsLinkedIn()) {
        // The cases need real library files on disk, which a linked-in control does not have.
        GTEST_SKIP() << wadeway_test::kNoLibraryFile;
    }
    TempFolder temp;
    const auto unknownClass = platform::com::guid("{00000000-1111-2222-3333-444444444444}");
    struct Case {
        const char* name;
        std::string manifest;
        platform::com::Guid classId;
        StatusCode code;
        std::vector<std::string> mentions;
    };
    const std::string button = "{BE8AC802-C313-4448-BAA4-09FB0DA9AF1C}";
    // Each manifest line is class id, prog id and library path, separated by tabs. The missing
    // library's relative path is expected back joined to the temporary folder, where the manifest
    // lives. The empty manifest leaves the class unregistered.
    const Case cases[] = {
        {"an unregistered class",
         "",
         kRoundButtonClassId,
         StatusCode::ClassNotRegistered,
         {button, "is not registered", "manifest", "registry"}},
        {"a library that is missing",
         button + "\tOrbkey.RoundButton\tnowhere/libOrbkey.so\n",
         kRoundButtonClassId,
         StatusCode::LibraryNotLoaded,
         {button, "Orbkey.RoundButton", (temp.path() / "nowhere/libOrbkey.so").string(),
          "could not be loaded", "No such file"}},
        {"a library without the entry point",
         button + "\tOrbkey.RoundButton\t" + someOtherLibrary().string() + "\n",
         kRoundButtonClassId,
         StatusCode::EntryPointMissing,
         {button, someOtherLibrary().filename().string(), "DllGetClassObject"}},
        {"a library that does not serve the class",
         unknownClass.toString() + "\tOrbkey.Nothing\t" + kLibraryFile.string() + "\n",
         unknownClass,
         StatusCode::ClassNotAvailable,
         {unknownClass.toString(), "libOrbkey.so", "does not serve"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same manifest file is rewritten for each case, and a new run time reads it.
        const fs::path manifest = temp.write("manifest", c.manifest);
        ComponentRuntime runtime({manifest, temp.path() / "no.registry"});

        auto site = platform::ControlSite::create(runtime, c.classId, "RoundButton1", 0, {0, 0, 1935, 1935});

        ASSERT_FALSE(site.ok());
        EXPECT_EQ(site.status().code, c.code);
        for (const std::string& part : c.mentions) {
            // Every listed fragment must appear, so each message names the class and library
            // involved and says why creation failed.
            EXPECT_NE(site.status().message.find(part), std::string::npos)
                << "'" << part << "' not in: " << site.status().message;
        }
    }
}

TEST(OrbkeyRegistration, RegisteringEntersBothClassesInTheUserRegistryAndUnregisteringRemovesThem) {
    if (wadeway_test::controlIsLinkedIn()) {
        GTEST_SKIP() << wadeway_test::kNoLibraryFile;
    }
    const fs::path kLibrary = kLibraryFile;
    TempFolder temp;
    // XDG_CONFIG_HOME is pointed at the temporary folder so that registration writes the registry
    // under it, at wadeway/components.registry. The old value is saved to restore later.
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
    const fs::path registry = temp.path() / "wadeway" / "components.registry";
    // No manifest file exists, so the instance below can come only from the registry entries.
    ComponentRuntime runtime({temp.path() / "no.manifest", registry});

    EXPECT_TRUE(runtime.registerServer(kLibrary).ok());
    const auto entries = platform::com::readClassList(registry);
    auto made = runtime.createInstance(kRoundButtonClassId);
    const bool created = made.ok();
    // Overwriting made releases the created object, so freeUnusedLibraries can unload the library
    // before it is unregistered.
    made = platform::com::Status::error(StatusCode::Failed, "released");
    runtime.freeUnusedLibraries();
    EXPECT_TRUE(runtime.unregisterServer(kLibrary).ok());
    const auto afterwards = platform::com::readClassList(registry);

    // The environment is restored before any ASSERT, so a failed assertion cannot leave
    // XDG_CONFIG_HOME changed.
    if (previous != nullptr) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].classId, kRoundButtonClassId);
    EXPECT_EQ(entries[0].progId, "Orbkey.RoundButton");
    // The registry stores the library's canonical path.
    EXPECT_EQ(entries[0].library, fs::canonical(kLibrary));
    EXPECT_EQ(entries[1].classId, kMyPropertiesClassId);
    EXPECT_EQ(entries[1].progId, "Orbkey.MyProperties");
    EXPECT_TRUE(created);
    // Unregistering removes both classes, leaving the registry's class list empty.
    EXPECT_TRUE(afterwards.empty());
}

}  // namespace
}  // namespace orbkey
