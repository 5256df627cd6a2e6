// A directory on a small file system of its own (a tmpfs mounted for the test), with a
// chosen number of free pages, to see what a program does when the disk fills up. It
// needs the right to mount (root, as on the CI machines); mounted() is false elsewhere
// and the test should skip.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace obs2met::testing {

class SmallDisk {
  public:
    // A tmpfs of 4 MiB.
    SmallDisk() {
        mount_point_ = base_.path() / "disk";
        std::filesystem::create_directory(mount_point_);
        if (::mount("tmpfs", mount_point_.c_str(), "tmpfs", 0, "size=4m") != 0) return;
        mounted_ = true;
        std::filesystem::create_directory(path());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
    }

    bool mounted() const { return mounted_; }
    // The directory to work in, on the small disk.
    std::filesystem::path path() const { return mount_point_ / "work"; }
    // Pages of 4 KiB still free.
    long free_pages() const {
        struct statvfs status {};
        if (::statvfs(mount_point_.c_str(), &status) != 0) return -1;
        return static_cast<long>(status.f_bavail * status.f_frsize / kPage);
    }

    // Cuts the free space to `free_pages` pages of 4 KiB with a filler file outside the
    // directory that the test uses.
    void leave_free(long free_pages) {
        const std::string filler = (mount_point_ / "filler").string();
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        const std::vector<char> page(kPage, 'x');
        while (this->free_pages() > free_pages) {
            if (::write(fd, page.data(), page.size()) != kPage) break;
        }
        ::close(fd);
    }

  private:
    static constexpr long kPage = 4096;

    TempDir base_;
    std::filesystem::path mount_point_;
    bool mounted_ = false;
};

}  // namespace obs2met::testing
