#include "support/modal_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>

namespace zellupo::test_support {
namespace {

// How often to look for the next modal window before giving up on it.
constexpr int kLooks = 2000;
constexpr int kLookIntervalMs = 5;

using Steps = std::shared_ptr<std::deque<ModalStep>>;

// Each look is a fresh single-shot timer, so looks go on inside the nested event loops of
// the modal windows that the steps open.
void lookForModal(const QPointer<QWidget>& previous, const Steps& steps, int looksLeft) {
    QTimer::singleShot(kLookIntervalMs, qApp, [previous, steps, looksLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == previous.data()) {
            if (looksLeft > 0) {
                lookForModal(previous, steps, looksLeft - 1);
                return;
            }
            ADD_FAILURE() << "the next modal window did not come up";
            if (modal != nullptr) modal->close();
            return;
        }
        ModalStep step = std::move(steps->front());
        steps->pop_front();
        if (!steps->empty()) lookForModal(modal, steps, kLooks);
        step(modal);
    });
}

}  // namespace

void driveModals(std::vector<ModalStep> steps) {
    if (steps.empty()) return;
    auto queue = std::make_shared<std::deque<ModalStep>>(std::make_move_iterator(steps.begin()),
                                                         std::make_move_iterator(steps.end()));
    lookForModal(QApplication::activeModalWidget(), queue, kLooks);
}

}  // namespace zellupo::test_support
