// A home folder of the test process's own: HOME and the XDG folders point into a fresh
// temporary folder while it lives, so that nothing a test runs (Qt's file-dialog history,
// say) reads or writes the real user's files. Removed again, with its contents, at the end.
#pragma once

#include <filesystem>

namespace zellupo::test_support {

class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace zellupo::test_support
