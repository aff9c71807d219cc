// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/component/component_runtime.h"
#include "platform/component/component_server.h"
#include "platform/component/linked_servers.h"
#include "tests/support/temp_folder.h"

// A component library linked into the program (as the browser build links
// the control) is served by class id from the run time's table, with the
// same object counting as a loaded one; files that list a class still win.
namespace platform::com {
namespace {

// Parsed at run time and dereferenced; no list file in these tests names this class unless a test
// writes one.
const Guid kPlainClass = *Guid::parse("{6A0D2C51-0B1E-4F3A-9C55-3D1E2F40A7B1}");
constexpr const char* kLinkedName = "Test.LinkedLibrary";

// A minimal object with no members: every dispatch call fails with Failed. It is its own Dispatch
// through private inheritance.
class Plain final : public ComponentObject, private Dispatch {
  public:
    // token_ is held for the object's whole life. While a Plain lives, canUnloadNow reports false
    // for the linked library, as the first test checks.
    explicit Plain(ServerModule& module) : token_(module) {}
    // The destructor is private, so an object can only be ended through release, which deletes it.
    void release() override { delete this; }
    Dispatch& dispatch() override { return *this; }
    ComponentControl* control() override { return nullptr; }
    PropertyPage* propertyPage() override { return nullptr; }

  private:
    ~Plain() override = default;
    static Status none() { return Status::error(StatusCode::Failed, "no members"); }
    Result<Variant> getProperty(DispatchId) override { return none(); }
    Status putProperty(DispatchId, const Variant&) override { return none(); }
    Status putPropertyRef(DispatchId, const Variant&) override { return none(); }
    Result<Variant> invokeMethod(DispatchId, const std::vector<Variant>&) override { return none(); }
    Result<DispatchId> idOfName(std::string_view) override { return none(); }
    TypeLibraryInfo typeLibrary() override { return {}; }
    Guid classId() override { return kPlainClass; }

    ServerModule::ObjectToken token_;
};

ServerModule& plainModule() {
    // A function-local static, built on first use and shared by both entry points, so they see the
    // same object count.
    static ServerModule module(
        {{kPlainClass, "Test.Plain", [](ServerModule& m) -> ComponentObject* { return new Plain(m); }}});
    return module;
}

// Plain function pointers like these two are what linkServer takes as the linked library's entry
// points.
std::int32_t plainGetClassObject(const Guid* classId, ClassFactory** factory) {
    return plainModule().dllGetClassObject(classId, factory);
}

std::int32_t plainCanUnloadNow() {
    return plainModule().dllCanUnloadNow();
}

class LinkedServers : public ::testing::Test {
  protected:
    void SetUp() override {
        // Links the library under kLinkedName with one class, whose library path is empty.
        // TearDown unlinks it so that the process-wide table does not carry the link into other
        // tests.
        linkServer(
            {kLinkedName, {{kPlainClass, "Test.Plain", {}}}, &plainGetClassObject, &plainCanUnloadNow});
    }
    void TearDown() override { unlinkServer(kLinkedName); }

    // Declared before runtime, so the folder exists when runtime is built. The two files it names
    // do not exist, so only the linked table supplies classes.
    wadeway_test::TempFolder temp{"linked-server-test"};
    ComponentRuntime runtime{{temp / "no.manifest", temp / "no.registry"}};
};

TEST_F(LinkedServers, AClassNoFileListsIsCreatedFromTheLinkedLibraryByClassIdOrProgId) {
    // A class found in the linked table reports the linked library's name as its library.
    const Result<ClassEntry> entry = runtime.findClass(kPlainClass);
    ASSERT_TRUE(entry.ok()) << entry.status().message;
    EXPECT_EQ(entry->library, std::filesystem::path(kLinkedName));
    EXPECT_EQ(*runtime.classIdOf("Test.Plain"), kPlainClass);

    Result<ObjectPtr> object = runtime.createInstance(kPlainClass);
    ASSERT_TRUE(object.ok()) << object.status().message;
    EXPECT_EQ((*object)->dispatch().classId(), kPlainClass);
    EXPECT_TRUE(runtime.isLoaded(kLinkedName));
    EXPECT_FALSE(*runtime.canUnloadNow(kLinkedName)) << "an object lives";

    // Releasing the last object lets canUnloadNow report true. freeUnusedLibraries then lets the
    // library go, and a later createInstance loads it again.
    object->reset();
    EXPECT_TRUE(*runtime.canUnloadNow(kLinkedName));
    runtime.freeUnusedLibraries();
    EXPECT_FALSE(runtime.isLoaded(kLinkedName));
    EXPECT_TRUE(runtime.createInstance(kPlainClass).ok()) << "served again after it was let go";
}

TEST_F(LinkedServers, AManifestEntryWinsAndALibraryFileOfTheSameNameIsNotTheLinkedOne) {
    // The manifest names a file called like the linked library, in its own
    // folder: that is a file to load, and there is none.
    std::ofstream(temp / "no.manifest")
        << kPlainClass.toString() << "\tFrom.Manifest\t" << kLinkedName << "\n";

    EXPECT_EQ(runtime.findClass(kPlainClass)->progId, "From.Manifest");
    const Result<ObjectPtr> object = runtime.createInstance(kPlainClass);
    ASSERT_FALSE(object.ok());
    // The manifest's relative name resolves to a file in the temporary folder. That file does not
    // exist, so creation fails with LibraryNotLoaded instead of falling back to the linked
    // library.
    EXPECT_EQ(object.status().code, StatusCode::LibraryNotLoaded) << object.status().message;
}

TEST_F(LinkedServers, AnUnlinkedLibraryServesNothing) {
    // TearDown unlinks the same name again after this.
    unlinkServer(kLinkedName);
    // Once the library is unlinked, lookups by class id and by ProgID, and creation, all give
    // ClassNotRegistered.
    EXPECT_EQ(runtime.findClass(kPlainClass).status().code, StatusCode::ClassNotRegistered);
    EXPECT_EQ(runtime.classIdOf("Test.Plain").status().code, StatusCode::ClassNotRegistered);
    EXPECT_EQ(runtime.createInstance(kPlainClass).status().code, StatusCode::ClassNotRegistered);
}

}  // namespace
}  // namespace platform::com
