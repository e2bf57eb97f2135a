/*
 * Implements byte streams over file descriptors, memory blocks, strings and module resources. The
 * base class builds its size query, exact-count transfers and copying on the Read, Write and Seek
 * of each kind of stream. Descriptor streams leave the position to the system, while the memory
 * and string streams keep it in FPosition and let it pass the end. Read and Write report a
 * shortfall through their count; ReadBuffer and WriteBuffer turn it into an exception.
 */
#include "classes/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "rtti/TypInfo.h"

KVR_IMPLEMENT_CLASS(TStream, TObject) {}
KVR_IMPLEMENT_CLASS(THandleStream, TStream) {}
KVR_IMPLEMENT_CLASS(TFileStream, THandleStream) {}
KVR_IMPLEMENT_CLASS(TCustomMemoryStream, TStream) {}
KVR_IMPLEMENT_CLASS(TMemoryStream, TCustomMemoryStream) {}
KVR_IMPLEMENT_CLASS(TStringStream, TStream) {}
KVR_IMPLEMENT_CLASS(TResourceStream, TCustomMemoryStream) {}

namespace {
// A position after a seek: never before the start.
int64_t SeekTarget(int64_t offset, uint16_t origin, int64_t position, int64_t size) {
    // An origin other than current or end counts from the start.
    int64_t base = origin == soFromCurrent ? position : origin == soFromEnd ? size : 0;
    // Only a positive offset can overflow, as the base is not negative; the result then sticks at
    // INT64_MAX. Going back 10 from position 4 gives 0.
    if (offset > 0 && base > INT64_MAX - offset) return INT64_MAX;
    return std::max<int64_t>(0, base + offset);
}

std::string SystemError(int error) {
    return std::strerror(error);
}
} // namespace

// ---- TStream

int64_t TStream::Size() {
    // The size is found by moving to the end and back, so nothing else may use the stream's
    // position meanwhile.
    int64_t position = Seek(0, soFromCurrent);
    int64_t size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

// A stream that does not override this ignores the request silently.
void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
    // When this raises, the bytes that did arrive are already in Buffer and the position has moved
    // past them.
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
    // Zero means the whole source from its start; another count copies from the source's current
    // position.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    // Count runs down to zero in the loop, so the value to return is kept here.
    const int64_t result = Count;
    constexpr int32_t kChunk = 64 * 1024;
    // No larger than the copy needs. 150000 bytes go as 65536, 65536 and 18928.
    std::string buffer(static_cast<size_t>(std::min<int64_t>(Count, kChunk)), '\0');
    while (Count > 0) {
        int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, kChunk));
        // Raises if the source runs out early; chunks written before that stay in the destination.
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return result;
}

// ---- THandleStream

namespace {
// Repeats a partial or interrupted read or write until all is done, the end or an error.
template <class Io> int32_t Transfer(int32_t count, Io io) {
    if (count <= 0) return 0;
    int32_t done = 0;
    while (done < count) {
        ssize_t n = io(done, static_cast<size_t>(count - done));
        // An interrupted call moved no bytes, so it is simply repeated. Any other error ends the
        // loop, and the caller sees a short count instead of the error.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int32_t>(n);
    }
    return done;
}
} // namespace

int32_t THandleStream::Read(void* Buffer, int32_t Count) {
    return Transfer(Count, [&](int32_t done, size_t left) {
        return ::read(FHandle, static_cast<char*>(Buffer) + done, left);
    });
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
    return Transfer(Count, [&](int32_t done, size_t left) {
        return ::write(FHandle, static_cast<const char*>(Buffer) + done, left);
    });
}

int64_t THandleStream::Seek(int64_t Offset, uint16_t Origin) {
    int whence = Origin == soFromCurrent ? SEEK_CUR : Origin == soFromEnd ? SEEK_END : SEEK_SET;
    off_t result = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
    // Descriptors that cannot seek, such as pipes, give -1.
    return result < 0 ? -1 : static_cast<int64_t>(result);
}

void THandleStream::SetSize(int64_t NewSize) {
    int64_t position = Position();
    if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
        throw EWriteError("Stream write error: " + SystemError(errno));
    // ftruncate leaves the file offset alone. Left beyond the new end, it would make the next
    // write open a gap of zeros.
    if (position > NewSize) Seek(NewSize, soFromBeginning);
}

// ---- TFileStream

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode)
    : THandleStream(-1), FFileName(FileName) {
    // Compared as a whole value, before the low two bits are taken as the access mode. An existing
    // file is emptied.
    if (Mode == fmCreate) {
        FHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FHandle < 0)
            throw EFCreateError("Cannot create file \"" + FileName + "\": " + SystemError(errno));
        return;
    }
    int flags = O_CLOEXEC;
    switch (Mode & 0x0003) {
    case fmOpenWrite:
        flags |= O_WRONLY;
        break;
    case fmOpenReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    FHandle = ::open(FileName.c_str(), flags);
    if (FHandle >= 0) {
        // Opening a directory for reading succeeds, so it has to be detected and refused here.
        struct stat info {};
        if (::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(FHandle);
            // Sends control into the common failure branch below. errno is set after the close,
            // which could change it, so that the message names the directory as the cause.
            FHandle = -1;
            errno = EISDIR;
        }
    }
    if (FHandle < 0)
        throw EFOpenError("Cannot open file \"" + FileName + "\": " + SystemError(errno));
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// ---- TCustomMemoryStream

void TCustomMemoryStream::SetPointer(void* Ptr, int64_t Size) {
    // Neither copies the new block nor frees the old one, and FPosition stays where it was.
    FMemory = Ptr;
    FSize = Size;
}

int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
    // After a seek the position may lie beyond the end. Returning here also keeps memcpy away from
    // the null block of an empty stream.
    if (Count <= 0 || FPosition >= FSize) return 0;
    int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, FSize - FPosition));
    std::memcpy(Buffer, static_cast<const char*>(FMemory) + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, uint16_t Origin) {
    FPosition = SeekTarget(Offset, Origin, FPosition, FSize);
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    // Writes the whole block whatever FPosition is, and leaves FPosition unchanged. The pieces are
    // capped because WriteBuffer takes a 32-bit count.
    int64_t left = FSize;
    const char* p = static_cast<const char*>(FMemory);
    while (left > 0) {
        int32_t n = static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
        Stream->WriteBuffer(p, n);
        p += n;
        left -= n;
    }
}

void TCustomMemoryStream::SaveToFile(const std::string& FileName) {
    TOwned<TFileStream> file(TFileStream::Create(FileName, fmCreate));
    SaveToStream(file.get());
}

// ---- TMemoryStream

TMemoryStream::~TMemoryStream() {
    // Matches the realloc in SetCapacity; FMemory must not come from new.
    std::free(FMemory);
}

void TMemoryStream::SetCapacity(int64_t NewCapacity) {
    if (NewCapacity == FCapacity) return;
    if (NewCapacity == 0) {
        std::free(FMemory);
        FMemory = nullptr;
    } else {
        // The result goes to a local first: on failure realloc leaves the old block valid, and
        // FMemory and FCapacity still describe it.
        void* p = std::realloc(FMemory, static_cast<size_t>(NewCapacity));
        if (!p) throw EOutOfResources("Out of memory while expanding memory stream");
        FMemory = p;
    }
    FCapacity = NewCapacity;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    if (NewSize < 0) NewSize = 0;
    if (NewSize > FCapacity) {
        // Grow by a quarter at least, so that a sequence of writes stays linear.
        int64_t grown = FCapacity + FCapacity / 4;
        // With a capacity of 1000, a size of 1001 allocates 1250; the first byte of an empty
        // stream allocates 256. Shrinking keeps the block for reuse, and Clear gives it back.
        SetCapacity(std::max<int64_t>({NewSize, grown, 256}));
    }
    FSize = NewSize;
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    SetCapacity(0);
    FSize = 0;
    FPosition = 0;
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
    if (Count <= 0) return 0;
    int64_t end = FPosition + Count;
    if (end > FSize) {
        // SetSize overwrites FSize, and the old end is needed to find the gap. With size 10 and
        // position 15, writing 5 bytes makes the size 20 and clears bytes 10 to 14, which would
        // otherwise hold leftovers of the block.
        int64_t oldSize = FSize;
        SetSize(end);
        // A write past the end after a seek leaves zeros in the gap.
        if (FPosition > oldSize)
            std::memset(static_cast<char*>(FMemory) + oldSize, 0,
                        static_cast<size_t>(FPosition - oldSize));
    }
    std::memcpy(static_cast<char*>(FMemory) + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    int64_t count = Stream->Size();
    // Must come before the address is taken, since growing may move the block. The previous
    // content is replaced, not appended to.
    SetSize(count);
    char* p = static_cast<char*>(FMemory);
    int64_t left = count;
    while (left > 0) {
        int32_t n = static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
        Stream->ReadBuffer(p, n);
        p += n;
        left -= n;
    }
    // The next Read starts at the first loaded byte.
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    TOwned<TFileStream> file(TFileStream::Create(FileName, fmOpenRead | fmShareDenyWrite));
    LoadFromStream(file.get());
}

// ---- TStringStream

int32_t TStringStream::Read(void* Buffer, int32_t Count) {
    int64_t size = Size();
    if (Count <= 0 || FPosition >= size) return 0;
    int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, size - FPosition));
    std::memcpy(Buffer, FDataString.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int32_t TStringStream::Write(const void* Buffer, int32_t Count) {
    if (Count <= 0) return 0;
    size_t end = static_cast<size_t>(FPosition) + static_cast<size_t>(Count);
    // Fills any gap between the old end and the position with zeros. Within the string, bytes are
    // overwritten, not inserted: "XY" at position 2 of "abcdef" gives "abXYef".
    if (end > FDataString.size()) FDataString.resize(end, '\0');
    std::memcpy(FDataString.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = static_cast<int64_t>(end);
    return Count;
}

int64_t TStringStream::Seek(int64_t Offset, uint16_t Origin) {
    FPosition = SeekTarget(Offset, Origin, FPosition, Size());
    return FPosition;
}

void TStringStream::SetSize(int64_t NewSize) {
    FDataString.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)), '\0');
    // The clamp matters for a negative NewSize, which empties the string and must not make the
    // position negative.
    if (FPosition > NewSize) FPosition = std::max<int64_t>(0, NewSize);
}

std::string TStringStream::ReadString(int32_t Count) {
    int64_t size = Size();
    // Unlike ReadBuffer, a request beyond the end is not an error: it returns what is left, or "".
    if (Count <= 0 || FPosition >= size) return {};
    int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, size - FPosition));
    std::string result = FDataString.substr(static_cast<size_t>(FPosition), static_cast<size_t>(n));
    FPosition += n;
    return result;
}

void TStringStream::WriteString(const std::string& AString) {
    Write(AString.data(), static_cast<int32_t>(AString.size()));
}

// ---- TResourceStream

TResourceStream::TResourceStream(HINSTANCE Instance, const std::string& ResName,
                                 const char* ResType) {
    // The stream reads the module's bytes in place, so the module has to stay loaded for as long
    // as the stream is used.
    HRSRC resource = FindResource(Instance, ResName, ResType ? ResType : "");
    if (!resource) throw EResNotFound("Resource " + ResName + " not found");
    const void* data = LockResource(LoadResource(Instance, resource));
    // The bytes are the module's constant data: Write refuses, so nothing writes through this.
    SetPointer(const_cast<void*>(data), SizeofResource(Instance, resource));
}

TResourceStream* TResourceStream::CreateFromID(HINSTANCE Instance, int ResID, const char* ResType) {
    return Create(Instance, MAKEINTRESOURCE(ResID), ResType);
}

int32_t TResourceStream::Write(const void*, int32_t) {
    throw EStreamError("Can't write to a read-only resource stream");
}
