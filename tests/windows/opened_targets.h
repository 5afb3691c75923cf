// Records the targets that the program asks the desktop to open, instead of opening them.
#pragma once

#include <QStringList>
#include <utility>

#include "platform/shell.h"

namespace zellupo::test_support {

class OpenedTargets {
public:
    OpenedTargets() {
        Shell::setOpener([this](const QString& target) { m_targets << target; });
    }
    ~OpenedTargets() { Shell::setOpener({}); }
    OpenedTargets(const OpenedTargets&) = delete;
    OpenedTargets& operator=(const OpenedTargets&) = delete;

    [[nodiscard]] const QStringList& targets() const { return m_targets; }
    // The targets so far, forgetting them.
    [[nodiscard]] QStringList take() { return std::exchange(m_targets, {}); }

private:
    QStringList m_targets;
};

}  // namespace zellupo::test_support
