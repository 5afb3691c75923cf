#include "about/system_facts.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <functional>

#include "about/fake_system.h"
#include "engine/error.h"

namespace zellupo {
namespace {

using testing::FakeRegistry;
using testing::FakeSystemQueries;
using testing::kCurrentVersionKey;

TEST(SystemFactTexts, ProcessorCodes) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {386, "Intel 386"}, {486, "Intel 486"}, {586, "Intel Pentium"}, {0, ""}, {585, ""},
        {686, ""},          {8664, ""},         {0xFFFFFFFF, ""}};
    for (const auto& [code, text] : cases) EXPECT_EQ(processorText(code), text) << code;
}

TEST(SystemFactTexts, PlatformIds) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "Windows 3.1"}, {1, "Windows 95"}, {2, "Windows NT"}, {3, ""}, {0xFFFFFFFF, ""}};
    for (const auto& [id, text] : cases) EXPECT_EQ(platformText(id), text) << id;
}

TEST(SystemFactTexts, VersionAndBuildTakeTheLow16BitsOfTheBuild) {
    const struct {
        std::uint32_t major, minor, build;
        const char* version;
        const char* buildText;
    } cases[] = {
        {4, 0, 0x0400'03B6, "4.0", "950"},
        {4, 10, 1998, "4.10", "1998"},
        {6, 18, 44, "6.18", "44"},
        {0, 0, 0xFFFF'0000, "0.0", "0"},
        {5, 1, 0x0000'FFFF, "5.1", "65535"},
        {0x8000'0000, 0xFFFF'FFFF, 0xFFFF'FFFF, "-2147483648.-1", "65535"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(versionText(c.major, c.minor), c.version);
        EXPECT_EQ(buildText(c.build), c.buildText) << c.build;
    }
}

TEST(SystemFactTexts, MemoryAndDriveSizesTruncate) {
    const std::pair<std::uint64_t, const char*> memory[] = {{16'257'024, "15876 KB"},
                                                            {16'258'047, "15876 KB"},
                                                            {16'258'048, "15877 KB"},
                                                            {1023, "0 KB"},
                                                            {0, "0 KB"},
                                                            {8'589'934'592, "8388608 KB"}};
    for (const auto& [bytes, text] : memory) EXPECT_EQ(memoryText(bytes), text) << bytes;

    const std::pair<std::optional<std::uint64_t>, const char*> drive[] = {
        {1'086'324'735, "1035 MB"}, {1'048'575, "0 MB"},
        {1'048'576, "1 MB"},        {0, "0 MB"},
        {std::nullopt, ""},         {5'497'558'138'880, "5242880 MB"}};
    for (const auto& [bytes, text] : drive) EXPECT_EQ(driveText(bytes), text);
}

class SystemFactsTest : public ::testing::Test {
protected:
    SystemFactsTest() {
        queries.processor = 486;
        queries.systemVersion = {1, 4, 0, 0x0400'03B6};
        queries.memory = 16'257'024;
        queries.drive = 1'086'324'735;
    }

    FakeRegistry registry;
    FakeSystemQueries queries;
};

TEST_F(SystemFactsTest, GathersTheEightFacts) {
    registry.setText(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOrganization",
                     "Example Club");
    registry.setText(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOwner", "Ann Example");
    const SystemFacts info(registry, queries);
    EXPECT_EQ(info.organisation(), "Example Club");
    EXPECT_EQ(info.owner(), "Ann Example");
    EXPECT_EQ(info.cpu(), "Intel 486");
    EXPECT_EQ(info.operatingSystem(), "Windows 95");
    EXPECT_EQ(info.version(), "4.0");
    EXPECT_EQ(info.build(), "950");
    EXPECT_EQ(info.totalMemory(), "15876 KB");
    EXPECT_EQ(info.driveSize(), "1035 MB");
}

TEST_F(SystemFactsTest, WrittenValuesAreDropped) {
    queries.processor = 586;
    queries.systemVersion = {2, 10, 0, 19045};
    queries.memory = 8'589'934'592;
    queries.drive = std::nullopt;
    SystemFacts info(registry, queries);
    // The values a window's description stored on another machine.
    info.setOrganisation("Design Office");
    info.setOwner("Designer");
    info.setCpu("Intel 486");
    info.setOperatingSystem("Windows 95");
    info.setVersion("4.0");
    info.setBuild("950");
    info.setTotalMemory("15876 KB");
    info.setDriveSize("1035 MB");
    EXPECT_EQ(info.organisation(), "Failure");
    EXPECT_EQ(info.owner(), "Failure");
    EXPECT_EQ(info.cpu(), "Intel Pentium");
    EXPECT_EQ(info.operatingSystem(), "Windows NT");
    EXPECT_EQ(info.version(), "10.0");
    EXPECT_EQ(info.build(), "19045");
    EXPECT_EQ(info.totalMemory(), "8388608 KB");
    EXPECT_EQ(info.driveSize(), "");
}

TEST_F(SystemFactsTest, RegistryLookups) {
    const std::string nul(1, '\0');
    const struct {
        const char* name;
        std::function<void(FakeRegistry&)> setUp;
        const char* organisation;
        const char* owner;
    } cases[] = {
        {"no key at all", [](FakeRegistry&) {}, "Failure", "Failure"},
        {"key without the section",
         [](FakeRegistry& r) { r.addKey(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows"); },
         "Failure", "Failure"},
        {"section without values",
         [](FakeRegistry& r) { r.addKey(RootKey::LocalMachine, kCurrentVersionKey); }, "Failure",
         "Failure"},
        {"owner missing",
         [](FakeRegistry& r) {
             r.setText(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOrganization", "Club");
         },
         "Club", "Failure"},
        {"empty texts, with and without their NUL",
         [](FakeRegistry& r) {
             r.setValue(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOrganization", {});
             r.setText(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOwner", "");
         },
         "", ""},
        {"text ends at its first NUL, expandable text is not expanded",
         [&](FakeRegistry& r) {
             r.setValue(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOrganization",
                        {RegistryType::String, "Club" + nul + "rest" + nul});
             r.setValue(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOwner",
                        {RegistryType::ExpandString, "%USERNAME%"});
         },
         "Club", "%USERNAME%"},
        {"names in any letter case",
         [](FakeRegistry& r) {
             r.setText(RootKey::LocalMachine, "software\\MICROSOFT\\windows\\currentVERSION",
                       "registeredorganization", "Club");
             r.setText(RootKey::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                       "REGISTEREDOWNER", "Ann");
         },
         "Club", "Ann"},
        {"an empty value of another type reads as empty text",
         [](FakeRegistry& r) {
             r.setValue(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOwner",
                        {RegistryType::DWord, ""});
         },
         "Failure", ""},
        {"without the Windows key the section is looked for under the root",
         [](FakeRegistry& r) {
             r.setText(RootKey::LocalMachine, "CurrentVersion", "RegisteredOwner", "Ann");
         },
         "Failure", "Ann"},
        {"another root does not count",
         [](FakeRegistry& r) {
             r.setText(RootKey::CurrentUser, kCurrentVersionKey, "RegisteredOwner", "Ann");
         },
         "Failure", "Failure"},
    };
    for (const auto& c : cases) {
        FakeRegistry hive;
        c.setUp(hive);
        const SystemFacts info(hive, queries);
        EXPECT_EQ(info.organisation(), c.organisation) << c.name;
        EXPECT_EQ(info.owner(), c.owner) << c.name;
    }
}

TEST_F(SystemFactsTest, UnusableValuesRaiseRegistryErrorsOutOfTheConstructor) {
    const struct {
        const char* name;
        FakeRegistry::Value value;
        const char* message;
    } cases[] = {
        {"RegisteredOrganization",
         {RegistryType::DWord, std::string(4, '\x01')},
         "Invalid data type for 'RegisteredOrganization'"},
        {"RegisteredOwner",
         {RegistryType::Binary, "Ann"},
         "Invalid data type for 'RegisteredOwner'"},
        {"RegisteredOwner",
         {RegistryType::MultiString, std::string("Ann\0\0", 5)},
         "Invalid data type for 'RegisteredOwner'"},
        {"RegisteredOwner",
         {RegistryType::String, "Ann", false},
         "Failed to get data for 'RegisteredOwner'"},
    };
    for (const auto& c : cases) {
        FakeRegistry hive;
        hive.setText(RootKey::LocalMachine, kCurrentVersionKey, "RegisteredOrganization", "Club");
        hive.setValue(RootKey::LocalMachine, kCurrentVersionKey, c.name, c.value);
        try {
            const SystemFacts info(hive, queries);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// The real backends on the machine the tests run on.
TEST(LinuxSystem, FactsDescribeThisMachine) {
    const SystemFacts info;
    EXPECT_FALSE(info.owner().empty());
    EXPECT_NE(info.owner(), "Failure");
    EXPECT_EQ(info.organisation(), "");
    EXPECT_EQ(info.operatingSystem(), "");
#if defined(__i386__) || defined(__x86_64__)
    EXPECT_EQ(info.cpu(), "Intel Pentium");  // every x86 the program runs on is family 5 or later
#else
    EXPECT_EQ(info.cpu(), "");
#endif
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    const KernelRelease release = parseKernelRelease(names.release);
    EXPECT_EQ(info.version(), std::to_string(release.major) + "." + std::to_string(release.minor));
    EXPECT_EQ(info.build(), std::to_string(release.patch));
    EXPECT_GT(release.major, 0u);
    EXPECT_NE(info.totalMemory(), "0 KB");
    EXPECT_TRUE(info.totalMemory().ends_with(" KB"));
    ASSERT_TRUE(linuxSystemQueries().systemDriveSize().has_value());
    EXPECT_GT(*linuxSystemQueries().systemDriveSize(), 0u);
    EXPECT_TRUE(info.driveSize().ends_with(" MB"));
}

TEST(LinuxSystem, RegistryIsAFixedReadOnlyHive) {
    const Registry& hive = linuxRegistry();
    for (const char* path : {"SOFTWARE", "software\\microsoft", "\\SOFTWARE\\Microsoft\\Windows",
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"}) {
        EXPECT_TRUE(hive.openKey(RootKey::LocalMachine, path).has_value()) << path;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {  // a failed open creates nothing
        EXPECT_FALSE(hive.openKey(RootKey::LocalMachine, "SOFTWARE\\Zellupo"));
        EXPECT_FALSE(hive.openKey(RootKey::LocalMachine,
                                  "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"));
        EXPECT_FALSE(hive.openKey(RootKey::CurrentUser, kCurrentVersionKey));
    }
    const auto key =
        hive.openKey(RootKey::LocalMachine, "software\\microsoft\\windows\\currentversion");
    ASSERT_TRUE(key);
    const auto organisation = hive.queryValue(*key, "RegisteredOrganization");
    ASSERT_TRUE(organisation);
    EXPECT_EQ(organisation->type, RegistryType::String);
    EXPECT_FALSE(hive.queryValue(*key, "ProductName"));
    const auto windows = hive.openKey(RootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows");
    ASSERT_TRUE(windows);
    EXPECT_FALSE(hive.queryValue(*windows, "RegisteredOwner"));
}

TEST(LinuxSystem, OwnerIsTheFullNameElseTheLoginName) {
    const struct {
        const char* gecos;
        const char* expected;
    } cases[] = {
        {"Ann Example,Room 4,555-0100,,", "Ann Example"},
        {"Ann Example", "Ann Example"},
        {"", "ann"},
        {",,,", "ann"},
    };
    for (const auto& c : cases) EXPECT_EQ(registeredOwnerText(c.gecos, "ann"), c.expected);
}

TEST(LinuxSystem, ProcessorFamiliesReadAsA32BitProgramIsTold) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{3, 386}, {4, 486},  {5, 586},
                                                             {6, 586}, {15, 586}, {25, 586}};
    for (const auto& [family, code] : cases) EXPECT_EQ(x86ProcessorType(family), code) << family;
}

TEST(LinuxSystem, KernelReleaseNumbers) {
    const struct {
        const char* release;
        std::uint32_t major, minor, patch;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},
        {"6.18.44-fc-v1782", 6, 18, 44},
        {"3.10.0-1160.el7.x86_64", 3, 10, 0},
        {"5.15", 5, 15, 0},
        {"6.8.12+rc1", 6, 8, 12},
        {"6.x.3", 6, 0, 0},
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const KernelRelease release = parseKernelRelease(c.release);
        EXPECT_EQ(release.major, c.major) << c.release;
        EXPECT_EQ(release.minor, c.minor) << c.release;
        EXPECT_EQ(release.patch, c.patch) << c.release;
    }
}

}  // namespace
}  // namespace zellupo
