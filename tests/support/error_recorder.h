// Records the error boxes shown while it lives instead of showing them.
#pragma once

#include <string>
#include <vector>

namespace zellupo::test_support {

struct ErrorBox {
    std::string caption;
    std::string text;
};

class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    [[nodiscard]] const std::vector<ErrorBox>& boxes() const { return m_boxes; }
    // The texts of the boxes shown so far.
    [[nodiscard]] std::vector<std::string> texts() const;

private:
    std::vector<ErrorBox> m_boxes;
};

}  // namespace zellupo::test_support
