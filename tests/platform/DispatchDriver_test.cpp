// The dispatch layer: a component found through the settings or beside the executable, created
// by ProgID, driven by member number; every way it can be missing is an error text, never a
// crash, and a driver without an object does nothing.

#include "platform/DispatchDriver.h"
#include "platform/ExecutableFolder.h"
#include "platform/RegistryStore.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// Each test has its own settings file: ctest runs the tests of one program side by side.
class DispatchDriverTest : public ::testing::Test
{
protected:
    TempDir m_dir;
    ScopedEnv m_settings{"TQ_REGISTRY_FILE", (m_dir / "registry.ini").string()};
};

const char* kKey = "Software\\Varnholt\\Components";

void configure(const std::string& progId, const std::string& library)
{
    ASSERT_TRUE(RegistryStore().SetValue(kKey, progId, library).ok());
}
}

TEST_F(DispatchDriverTest, LibraryIsBesideTheExecutableUnlessTheSettingsNameOne)
{
    EXPECT_EQ(DispatchDriver::LibraryPath("Pordex.TQKCExcel"), ExecutableFolder() / "libPordex.so");
    configure("Pordex.TQKCExcel", "/opt/x/libOther.so");
    EXPECT_EQ(DispatchDriver::LibraryPath("Pordex.TQKCExcel"), "/opt/x/libOther.so");
}

TEST_F(DispatchDriverTest, MissingLibraryFactoryOrClassIsAnErrorText)
{
    struct Case
    {
        const char* progId;
        std::string library;
        const char* expected; // part of the message
    };
    const Case cases[] = {
        {"Fake.Counter", "/nonexistent/libFake.so", "/nonexistent/libFake.so"},
        {"Fake.Counter", "libm.so.6", "没有创建函数"},
        {"Fake.Other", TQ_FAKE_COMPONENT, "unknown class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        configure(c.progId, c.library);
        DispatchDriver driver;
        const Status s = driver.CreateDispatch(c.progId);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.message().find(c.expected), std::string::npos) << s.message();
        EXPECT_FALSE(driver.IsCreated());
    }
}

TEST(DispatchDriver, WithoutAnObjectPutsAndCallsDoNothing)
{
    DispatchDriver driver;
    EXPECT_TRUE(driver.SetProperty(1, Variant::I2(5)).ok());
    Variant result = Variant::I4(9);
    EXPECT_TRUE(driver.InvokeHelper(2, result).ok());
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(DispatchDriverTest, ObjectsOfOneLibraryShareItsState)
{
    configure("Fake.Counter", TQ_FAKE_COMPONENT);
    DispatchDriver first, second;
    ASSERT_TRUE(first.CreateDispatch("Fake.Counter").ok());
    ASSERT_TRUE(second.CreateDispatch("Fake.Counter").ok());
    ASSERT_TRUE(first.SetProperty(1, Variant::I4(1234)).ok());
    Variant result;
    ASSERT_TRUE(second.InvokeHelper(2, result).ok());
    EXPECT_EQ(result, Variant::I4(1234));

    // A value out of the property's range is refused and changes nothing.
    EXPECT_FALSE(first.SetProperty(1, Variant::I4(40000)).ok());
    ASSERT_TRUE(first.InvokeHelper(2, result).ok());
    EXPECT_EQ(result, Variant::I4(1234));

    Variant unknown;
    EXPECT_FALSE(first.InvokeHelper(77, unknown).ok());
    first.ReleaseDispatch();
    EXPECT_FALSE(first.IsCreated());
}
