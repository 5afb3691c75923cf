/*
 * Keeps one rule, that -1 means nothing is held: giving up or closing the descriptor leaves -1
 * behind, so the destructor does not close it again.
 */
#include "safe_save/file_descriptor.h"

#include <unistd.h>

#include <utility>

namespace zellupo {

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

bool FileDescriptor::close() {
    return ::close(std::exchange(m_fd, -1)) == 0;
}

int FileDescriptor::release() {
    return std::exchange(m_fd, -1);
}

}  // namespace zellupo
