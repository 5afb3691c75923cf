// An open file descriptor that is closed when it goes out of scope.
#pragma once

namespace zellupo {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Closes what this held and takes over the other's descriptor.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    // Closes now and tells whether that went well (the last buffered data may fail here).
    bool close();
    // Hands the descriptor over to the caller, who closes it.
    int release();

private:
    int m_fd;
};

}  // namespace zellupo
