// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/TFaultVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace quendrill::test {

namespace {

// Our file: the system VFS's file follows it in the same allocation.
struct TFaultFile {
    // Must stay the first member: SQLite knows the file only as a sqlite3_file pointer, and Of
    // casts that same address back to the whole struct.
    sqlite3_file base;
    TFaultVfs* owner;
    // Points just past this struct, into memory that SQLite allocated, so it is never freed on its
    // own.
    sqlite3_file* real;
};

TFaultFile* Of(sqlite3_file* file) {
    return reinterpret_cast<TFaultFile*>(file);
}
const sqlite3_io_methods* RealMethods(sqlite3_file* file) {
    return Of(file)->real->pMethods;
}

// Closing is not counted and cannot be made to fail, so the real file is released even while
// faults are being injected.
int Close(sqlite3_file* file) {
    return RealMethods(file)->xClose(Of(file)->real);
}

// Counts first and touches the real file only if no fault is due, so an injected failure leaves
// the file as it was. Write, Truncate, FileSize and Lock follow the same order.
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = Of(file)->owner->Count(TFileOp::foRead)) {
        return rc;
    }
    return RealMethods(file)->xRead(Of(file)->real, buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = Of(file)->owner->Count(TFileOp::foWrite)) {
        return rc;
    }
    return RealMethods(file)->xWrite(Of(file)->real, buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = Of(file)->owner->Count(TFileOp::foTruncate)) {
        return rc;
    }
    return RealMethods(file)->xTruncate(Of(file)->real, size);
}

// The real file is not synced: the call is only counted or failed. Success here therefore says
// nothing about data having reached the disk.
int Sync(sqlite3_file* file, int /*flags*/) {
    return Of(file)->owner->Count(TFileOp::foSync);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (const int rc = Of(file)->owner->Count(TFileOp::foFileSize)) {
        return rc;
    }
    return RealMethods(file)->xFileSize(Of(file)->real, size);
}

int Lock(sqlite3_file* file, int level) {
    // The level goes along so that the beforeOperation hook can tell which lock is being asked
    // for.
    if (const int rc = Of(file)->owner->Count(TFileOp::foLock, level)) {
        return rc;
    }
    return RealMethods(file)->xLock(Of(file)->real, level);
}

// Releasing a lock is passed on uncounted, so it takes no number in the sequence that failAt
// refers to.
int Unlock(sqlite3_file* file, int level) {
    return RealMethods(file)->xUnlock(Of(file)->real, level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return RealMethods(file)->xCheckReservedLock(Of(file)->real, out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    return RealMethods(file)->xFileControl(Of(file)->real, op, arg);
}

int SectorSize(sqlite3_file* file) {
    return RealMethods(file)->xSectorSize(Of(file)->real);
}

int DeviceCharacteristics(sqlite3_file* file) {
    return RealMethods(file)->xDeviceCharacteristics(Of(file)->real);
}

// The shared-memory calls go straight through, so the locks and mappings of a WAL index appear
// neither in the count nor in the log.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return RealMethods(file)->xShmMap(Of(file)->real, region, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return RealMethods(file)->xShmLock(Of(file)->real, offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
    RealMethods(file)->xShmBarrier(Of(file)->real);
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return RealMethods(file)->xShmUnmap(Of(file)->real, deleteFlag);
}

// Memory-mapped reads are never switched on here; refusing them keeps every read counted.
int Fetch(sqlite3_file* /*file*/, sqlite3_int64 /*offset*/, int /*amount*/, void** out) {
    *out = nullptr;
    // OK with a null pointer tells SQLite that no mapping is available, and it then reads the page
    // through xRead.
    return SQLITE_OK;
}

// Fetch hands out no page, so there is nothing to release.
int Unfetch(sqlite3_file* /*file*/, sqlite3_int64 /*offset*/, void* /*page*/) {
    return SQLITE_OK;
}

// Filled by position, so the entries must keep the order of sqlite3_io_methods. The leading 3 is
// the version that includes xFetch and xUnfetch.
constexpr sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

TFaultVfs* Owner(sqlite3_vfs* vfs) {
    return static_cast<TFaultVfs*>(vfs->pAppData);
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    TFaultVfs* owner = Owner(vfs);
    auto* ours = Of(file);
    ours->base.pMethods = nullptr; // closed by SQLite only when the open succeeded
    ours->owner = owner;
    // The room behind our struct is there because the constructor adds the system VFS's file size
    // to szOsFile.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // A fault due here returns while pMethods is still null, so SQLite does not call Close on a
    // real file that was never opened.
    if (const int rc = owner->Count(TFileOp::foOpen)) {
        return rc;
    }
    const int rc = owner->Real()->xOpen(owner->Real(), name, ours->real, flags, outFlags);
    // Tests the real file's methods rather than rc: if the system VFS set them, its file needs
    // closing even after a failed open, and SQLite calls our Close only when our own pMethods is
    // set.
    if (ours->real->pMethods != nullptr) {
        ours->base.pMethods = &kMethods;
    }
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    // With a rollback journal in delete mode, removing the journal is what commits, so a fault
    // here strikes at the commit itself.
    if (const int rc = Owner(vfs)->Count(TFileOp::foDelete)) {
        return rc;
    }
    return Owner(vfs)->Real()->xDelete(Owner(vfs)->Real(), name, syncDir);
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Owner(vfs)->Real()->xAccess(Owner(vfs)->Real(), name, flags, out);
}

int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Owner(vfs)->Real()->xFullPathname(Owner(vfs)->Real(), name, size, out);
}

int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Owner(vfs)->Real()->xRandomness(Owner(vfs)->Real(), size, out);
}

int Sleep(sqlite3_vfs* vfs, int microseconds) {
    // Sleeps have a counter of their own and stay out of the operation count, so waiting for a
    // lock does not shift which operation fails.
    Owner(vfs)->CountSleep();
    return Owner(vfs)->Real()->xSleep(Owner(vfs)->Real(), microseconds);
}

int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Owner(vfs)->Real()->xCurrentTime(Owner(vfs)->Real(), out);
}

int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Owner(vfs)->Real()->xGetLastError(Owner(vfs)->Real(), size, out);
}

int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Owner(vfs)->Real()->xCurrentTimeInt64(Owner(vfs)->Real(), out);
}

} // namespace

std::string ToString(TFileOp op) {
    switch (op) {
    case TFileOp::foOpen:
        return "open";
    case TFileOp::foDelete:
        return "delete";
    case TFileOp::foRead:
        return "read";
    case TFileOp::foWrite:
        return "write";
    case TFileOp::foTruncate:
        return "truncate";
    case TFileOp::foSync:
        return "sync";
    case TFileOp::foFileSize:
        return "file size";
    case TFileOp::foLock:
        return "lock";
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler can warn
    // when a new one is not handled above.
    return "?";
}

// The default VFS is looked up before ours is registered; afterwards the same lookup would return
// ours.
TFaultVfs::TFaultVfs() : real_(sqlite3_vfs_find(nullptr)), vfs_(std::make_unique<sqlite3_vfs>()) {
    // Version 2 is the first with xCurrentTimeInt64, which CurrentTimeInt64 calls on the system
    // VFS.
    if (real_ == nullptr || real_->iVersion < 2) {
        throw std::runtime_error("no suitable default VFS");
    }
    *vfs_ = sqlite3_vfs{};
    vfs_->iVersion = 2;
    // SQLite allocates this many bytes per file: our three pointers, 24 bytes on a 64-bit
    // platform, and the system VFS's own file right after them.
    vfs_->szOsFile = static_cast<int>(sizeof(TFaultFile)) + real_->szOsFile;
    vfs_->mxPathname = real_->mxPathname;
    vfs_->zName = "quendrill-fault";
    // The callbacks find their way back through this pointer, so the object must stay at its
    // address while the VFS is registered.
    vfs_->pAppData = this;
    vfs_->xOpen = Open;
    vfs_->xDelete = Delete;
    vfs_->xAccess = Access;
    vfs_->xFullPathname = FullPathname;
    vfs_->xDlOpen = real_->xDlOpen;
    vfs_->xDlError = real_->xDlError;
    vfs_->xDlSym = real_->xDlSym;
    vfs_->xDlClose = real_->xDlClose;
    vfs_->xRandomness = Randomness;
    vfs_->xSleep = Sleep;
    vfs_->xCurrentTime = CurrentTime;
    vfs_->xGetLastError = GetLastError;
    vfs_->xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so connections opened from now on without naming a VFS go
    // through it. Those already open keep the one they have.
    if (sqlite3_vfs_register(vfs_.get(), 1) != SQLITE_OK) {
        throw std::runtime_error("cannot register the fault VFS");
    }
}

// Connections opened through this VFS must be closed by now, since they still point to the
// structure that is freed after this body.
TFaultVfs::~TFaultVfs() {
    sqlite3_vfs_unregister(vfs_.get());
    sqlite3_vfs_register(real_, 1); // the system VFS is the default again
}

// Starts the numbering afresh, so failAt counts from this call: 1 is the next operation and 0
// means no fault. The beforeOperation hook is left as it is.
void TFaultVfs::Reset(long failAt, TFaultKind kind, bool persistent) {
    operations_ = 0;
    failAt_ = failAt;
    kind_ = kind;
    persistent_ = persistent;
    injected_ = false;
    sleeps_ = 0;
    log_.clear();
}

int TFaultVfs::Count(TFileOp op, int lockLevel) {
    // Runs before the operation is logged, counted or carried out, so the hook can act between two
    // file operations.
    if (beforeOperation) {
        beforeOperation(op, lockLevel);
    }
    log_.push_back(op);
    ++operations_;
    // With failAt 3, operations 1 and 2 pass and 3 fails; from 4 on they fail only if the fault is
    // persistent.
    if (failAt_ == 0 || operations_ < failAt_ || (operations_ > failAt_ && !persistent_)) {
        return SQLITE_OK;
    }
    injected_ = true;
    // A full disk changes the code for writes and truncations only; the other operations fail in
    // the same way for either kind.
    const bool full = kind_ == TFaultKind::fkDiskFull;
    switch (op) {
    case TFileOp::foOpen:
        return SQLITE_CANTOPEN;
    case TFileOp::foDelete:
        return SQLITE_IOERR_DELETE;
    case TFileOp::foRead:
        return SQLITE_IOERR_READ;
    case TFileOp::foWrite:
        return full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    case TFileOp::foTruncate:
        return full ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
    case TFileOp::foSync:
        return SQLITE_IOERR_FSYNC;
    case TFileOp::foFileSize:
        return SQLITE_IOERR_FSTAT;
    case TFileOp::foLock:
        // A refused lock is reported as busy, as if another connection held it, and not as an I/O
        // error.
        return SQLITE_BUSY;
    }
    return SQLITE_IOERR;
}

} // namespace quendrill::test
