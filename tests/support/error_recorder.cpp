/*
 * Hands the guard code a callback that copies each box into m_boxes, from construction until
 * destruction.
 */
#include "support/error_recorder.h"

#include "widgets/guard.h"

namespace zellupo::test_support {

ErrorRecorder::ErrorRecorder() {
    setErrorBoxRecorder([this](const std::string& caption, const std::string& text) {
        m_boxes.push_back({caption, text});
    });
}

ErrorRecorder::~ErrorRecorder() {
    // The callback captures `this`, so it must not outlive the object.
    setErrorBoxRecorder({});
}

std::vector<std::string> ErrorRecorder::texts() const {
    std::vector<std::string> result;
    for (const auto& box : m_boxes) result.push_back(box.text);
    return result;
}

}  // namespace zellupo::test_support
