/*
 * Turns raw answers about a machine into the short texts of its system facts and checks them in
 * three stages. Tables first pin down the formatting functions one at a time. A FakeSystemQueries
 * object then feeds fixed answers through gatherSystemFacts, which joins those texts into one
 * SystemFacts. Last, the real Linux queries run on the test machine, where only loose checks and a
 * comparison with uname are possible.
 */
#include "platform/system_facts.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake_system_queries.h"

namespace zellupo {
namespace {

using test_support::FakeSystemQueries;

// Codes match exactly, with no rounding to a near family: 585 and 686 give an empty text just as 0
// does.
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

// The build 0x0400'03B6 keeps its low half, 0x03B6, which is 950. The version numbers print as
// signed 32-bit values, so 0xFFFF'FFFF reads as -1.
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

// Sizes round down to whole units. 16'258'047 bytes is one byte short of 15877 * 1024 and stays
// 15876 KB; 1'086'324'735 is one short of 1036 * 1'048'576 and stays 1035 MB. The largest rows
// need more than 32 bits.
TEST(SystemFactTexts, MemoryAndDriveSizesTruncate) {
    const std::pair<std::uint64_t, const char*> memory[] = {{16'257'024, "15876 KB"},
                                                            {16'258'047, "15876 KB"},
                                                            {16'258'048, "15877 KB"},
                                                            {1023, "0 KB"},
                                                            {0, "0 KB"},
                                                            {8'589'934'592, "8388608 KB"}};
    for (const auto& [bytes, text] : memory) EXPECT_EQ(memoryText(bytes), text) << bytes;

    // An unknown drive size gives an empty text, while a known size of zero gives "0 MB".
    const std::pair<std::optional<std::uint64_t>, const char*> drive[] = {
        {1'086'324'735, "1035 MB"}, {1'048'575, "0 MB"},
        {1'048'576, "1 MB"},        {0, "0 MB"},
        {std::nullopt, ""},         {5'497'558'138'880, "5242880 MB"}};
    for (const auto& [bytes, text] : drive) EXPECT_EQ(driveText(bytes), text);
}

// The environment variable `name` set to `value` (unset for nullptr) while it lives.
class ScopedVariable {
public:
    // Keeps the pointer `name` without copying the text, so it must outlive this object; the tests
    // pass literals.
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        // The old value is copied before the change, since setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // A copy would put the old value back a second time, at the end of its own life.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    // Empty means the variable was not set at all, which differs from set to "": the destructor
    // unsets it in the first case only.
    std::optional<std::string> m_old;
};

// The second row covers missing answers: no owner becomes "Failure", but no drive size becomes an
// empty text. The first number of SystemVersion selects the system name, so 1 gives "Windows 95".
TEST(SystemFacts, GathersTheEightFactsFromTheSystemsAnswers) {
    const struct {
        std::optional<std::string> owner;
        std::uint32_t processor;
        SystemVersion version;
        std::uint64_t memory;
        std::optional<std::uint64_t> drive;
        std::vector<std::string> facts;  // organisation, owner, cpu, system, version, build,
                                         // memory, drive
    } cases[] = {
        {"Ann Example",
         486,
         {1, 4, 0, 0x0400'03B6},
         16'257'024,
         1'086'324'735,
         {"", "Ann Example", "Intel 486", "Windows 95", "4.0", "950", "15876 KB", "1035 MB"}},
        {std::nullopt,
         586,
         {2, 10, 0, 19045},
         8'589'934'592,
         std::nullopt,
         {"", "Failure", "Intel Pentium", "Windows NT", "10.0", "19045", "8388608 KB", ""}},
    };
    for (const auto& c : cases) {
        FakeSystemQueries queries;
        queries.processor = c.processor;
        queries.systemVersion = c.version;
        queries.memory = c.memory;
        queries.drive = c.drive;
        const SystemFacts f = gatherSystemFacts(c.owner, queries);
        // Comparing whole lists shows all the facts when one differs; the order here must match
        // that of `facts` above.
        EXPECT_EQ((std::vector<std::string>{f.organisation, f.owner, f.cpu, f.operatingSystem,
                                            f.version, f.build, f.totalMemory, f.driveSize}),
                  c.facts);
    }
}

// The full name is the gecos text up to its first comma. If that part is empty, as in ",,,", the
// login name takes its place.
TEST(RegisteredOwner, IsTheFullNameElseTheLoginName) {
    const struct {
        const char* gecos;
        const char* expected;
    } cases[] = {
        {"Ann Example,Room 4,555-0100,,", "Ann Example"},
        {"Ann Example", "Ann Example"},
        {"", "ann"},
        {",,,", "ann"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registeredOwner(Account{"ann", c.gecos}), c.expected) << c.gecos;
    }
    // With both names empty the result is an empty text, not nullopt.
    EXPECT_EQ(registeredOwner(Account{"", ""}), "");
}

// LOGNAME goes before USER, and a variable set to "" counts as unset.
TEST(RegisteredOwner, WithoutAnAccountIsTheLoginNameOfTheEnvironmentElseNothing) {
    const struct {
        const char* logname;
        const char* user;
        std::optional<std::string> expected;
    } cases[] = {
        {"ann", "bob", "ann"},  {nullptr, "bob", "bob"},
        {"", "bob", "bob"},     {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Both variables are restored at the end of each round, so no case sees the values of the
        // one before.
        const ScopedVariable logname("LOGNAME", c.logname);
        const ScopedVariable user("USER", c.user);
        EXPECT_EQ(registeredOwner(std::nullopt), c.expected)
            << (c.logname ? c.logname : "unset") << " / " << (c.user ? c.user : "unset");
    }
}

// The real backends on the machine the tests run on.
TEST(LinuxSystem, FactsDescribeThisMachine) {
    const SystemFacts info = gatherSystemFacts();
    EXPECT_FALSE(info.owner.empty());
    // "Failure" stands for an owner that was not found, so this needs an account or a login name
    // in the environment.
    EXPECT_NE(info.owner, "Failure");
    EXPECT_EQ(info.organisation, "");
    EXPECT_EQ(info.operatingSystem, "");
#if defined(__i386__) || defined(__x86_64__)
    EXPECT_EQ(info.cpu, "Intel Pentium");  // every x86 the program runs on is family 5 or later
#else
    EXPECT_EQ(info.cpu, "");
#endif
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    const KernelRelease release = parseKernelRelease(names.release);
    EXPECT_EQ(info.version, std::to_string(release.major) + "." + std::to_string(release.minor));
    EXPECT_EQ(info.build, std::to_string(release.patch));
    // A release that cannot be read parses as 0.0.0 on both sides of the comparisons above, which
    // would then agree; this check rules that out.
    EXPECT_GT(release.major, 0u);
    EXPECT_NE(info.totalMemory, "0 KB");
    EXPECT_TRUE(info.totalMemory.ends_with(" KB"));
    ASSERT_TRUE(linuxSystemQueries().systemDriveSize().has_value());
    EXPECT_GT(*linuxSystemQueries().systemDriveSize(), 0u);
    EXPECT_TRUE(info.driveSize.ends_with(" MB"));
}

// Families above 5 are all reported as 586, because processorText has no text for a code such as
// 686.
TEST(LinuxSystem, ProcessorFamiliesReadAsA32BitProgramIsTold) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{3, 386}, {4, 486},  {5, 586},
                                                             {6, 586}, {15, 586}, {25, 586}};
    for (const auto& [family, code] : cases) EXPECT_EQ(x86ProcessorType(family), code) << family;
}

// Missing parts count as 0, and reading ends at the first part that is not a number: "6.x.3" gives
// 6.0.0, without the 3. Text after a number's digits is ignored.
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
