// Root may write anywhere: while a TKeepToPermissions lives, the calling
// thread keeps to the files' permissions (it drops its override of them), so
// that a test of a failed write or delete also runs as root.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class TKeepToPermissions {
public:
    TKeepToPermissions() {
        FHeader.version = _LINUX_CAPABILITY_VERSION_3;
        FHeader.pid = 0;
        if (syscall(SYS_capget, &FHeader, FSaved) != 0) return;
        __user_cap_data_struct less[2] = {FSaved[0], FSaved[1]};
        less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        FDropped = syscall(SYS_capset, &FHeader, less) == 0;
    }
    ~TKeepToPermissions() {
        if (FDropped) syscall(SYS_capset, &FHeader, FSaved);
    }
    TKeepToPermissions(const TKeepToPermissions&) = delete;
    TKeepToPermissions& operator=(const TKeepToPermissions&) = delete;

private:
    __user_cap_header_struct FHeader{};
    __user_cap_data_struct FSaved[2]{};
    bool FDropped = false;
};
