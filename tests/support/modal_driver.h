// Drives modal windows in tests: each step runs on the next modal window that comes up
// (a file dialog, then the question it asks, then the file dialog again ...).
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace zellupo::test_support {

using ModalStep = std::function<void(QWidget* modal)>;

// Arms the steps; call it right before the action that opens the first modal window. A step
// that does not close its window must be followed by one for the window that comes up next
// (or for the same window again once a question on top of it is answered). When an expected
// window does not come up, the test fails and the window still up is closed.
void driveModals(std::vector<ModalStep> steps);

// One step: runs `check` on the next modal window that comes up.
inline void whenModal(ModalStep check) {
    driveModals({std::move(check)});
}

}  // namespace zellupo::test_support
