// Streams: the byte streams the form reader, the resources and the graphics read and write.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>

#include "classes/Resources.h"
#include "rtl/System.h"

// Seek origins.
enum : uint16_t { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

// File open modes: one access mode or'ed with one share mode; fmCreate creates or truncates.
enum : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFFFF,
};

class TStream : public TObject {
    KVR_CLASS(TStream, TObject)
public:
    // Read and Write move up to Count bytes and return how many they moved.
    virtual int32_t Read(void* Buffer, int32_t Count) = 0;
    virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t Offset, uint16_t Origin) = 0;

    int64_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soFromBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t NewSize);

    // All or nothing: EReadError / EWriteError when fewer bytes move.
    void ReadBuffer(void* Buffer, int32_t Count);
    void WriteBuffer(const void* Buffer, int32_t Count);
    // Copies Count bytes from the source's position; Count 0 copies the whole source from its
    // start. Returns the number copied.
    int64_t CopyFrom(TStream* Source, int64_t Count);
};

// A stream over an open file descriptor, which it does not close.
class THandleStream : public TStream {
    KVR_CLASS(THandleStream, TStream)
public:
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}
    int Handle() const { return FHandle; }
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, uint16_t Origin) override;
    void SetSize(int64_t NewSize) override;

protected:
    int FHandle = -1;
};

// Opens (or with fmCreate creates) a file; EFOpenError / EFCreateError name the file and why.
// Share modes are accepted and not enforced: the system has no mandatory file sharing.
class TFileStream : public THandleStream {
    KVR_CLASS(TFileStream, THandleStream)
public:
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream() override;
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
};

// A stream over a block of memory that somebody else provides; reading and seeking only.
class TCustomMemoryStream : public TStream {
    KVR_CLASS(TCustomMemoryStream, TStream)
public:
    int32_t Read(void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, uint16_t Origin) override;
    int64_t Size() override { return FSize; }
    void* Memory() const { return FMemory; }
    void SaveToStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);

protected:
    void SetPointer(void* Ptr, int64_t Size);

    void* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

// A growable stream in memory that it owns.
class TMemoryStream : public TCustomMemoryStream {
    KVR_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    void SetSize(int64_t NewSize) override;
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const std::string& FileName);

private:
    void SetCapacity(int64_t NewCapacity);
    int64_t FCapacity = 0;
};

// A stream over a string it holds.
class TStringStream : public TStream {
    KVR_CLASS(TStringStream, TStream)
public:
    TStringStream() = default;
    explicit TStringStream(std::string AString) : FDataString(std::move(AString)) {}
    const std::string& DataString() const { return FDataString; }
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, uint16_t Origin) override;
    int64_t Size() override { return static_cast<int64_t>(FDataString.size()); }
    void SetSize(int64_t NewSize) override;
    // Up to Count bytes from the position.
    std::string ReadString(int32_t Count);
    void WriteString(const std::string& AString);

private:
    std::string FDataString;
    int64_t FPosition = 0;
};

// Read-only view of a module's resource. EResNotFound when the module holds no such
// resource; writing raises EStreamError.
class TResourceStream : public TCustomMemoryStream {
    KVR_CLASS(TResourceStream, TCustomMemoryStream)
public:
    TResourceStream(HINSTANCE Instance, const std::string& ResName, const char* ResType);
    static TResourceStream* CreateFromID(HINSTANCE Instance, int ResID, const char* ResType);
    int32_t Write(const void* Buffer, int32_t Count) override;
};

#pragma GCC visibility pop
