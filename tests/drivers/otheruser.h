#pragma once
// The state file as another program holds it open, with its own lock.
#include "drivers/sim/ofdlock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class OtherUser {
public:
    OtherUser(const std::string& path, off_t byte, inpout::LockKind kind) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0) << path;
        EXPECT_TRUE(inpout::tryLockByte(fd_, byte, kind));
    }
    ~OtherUser() { ::close(fd_); }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

private:
    int fd_;
};
