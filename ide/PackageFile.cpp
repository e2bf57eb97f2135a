/*
 * Judges a library file by its bytes, so that the decision to open it is made before the loader
 * maps it or runs its code. CheckPackageLibrary opens the file and wraps it in a TElfFile, and
 * CheckOpenFile then goes from the identification bytes through the headers and the dynamic
 * section to the symbol hash table, each step relying on what the earlier ones established. The
 * loadable segments collected on the way turn addresses into file offsets, so hash, symbol and
 * string lookups fail until the program headers have been read. Folder listing and the test for an
 * already mapped file stand apart and read no ELF data themselves.
 */
#include "PackageFile.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Dyn = ElfW(Dyn);
using Sym = ElfW(Sym);
using Addr = ElfW(Addr);

// The ElfW types above have the layout of this class alone, so a file of the other class has to be
// turned away before any of them is read from it.
constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
// Tables this large belong to no real library; the cap keeps a hostile file's loops short.
constexpr size_t kMaxProgramHeaders = 256;
// Entries past this count are ignored, whereas a file with too many program headers is refused.
constexpr size_t kMaxDynamicEntries = 4096;
// A GNU chain ends at a set low bit and a SysV chain at index 0; a damaged table may hold neither,
// or a SysV chain may loop, and then this limit ends the walk.
constexpr size_t kMaxChainSteps = 1u << 20;

// Supplies names for the refusal messages only; the decision to refuse compares the raw numbers,
// so a machine missing here is still judged correctly.
std::string MachineName(unsigned machine) {
    switch (machine) {
    case EM_X86_64:
        return "x86-64";
    case EM_386:
        return "i386";
    case EM_AARCH64:
        return "AArch64";
    case EM_ARM:
        return "ARM";
    case EM_RISCV:
        return "RISC-V";
    case EM_PPC64:
        return "PowerPC 64";
    case EM_PPC:
        return "PowerPC";
    case EM_S390:
        return "s390";
    case EM_MIPS:
        return "MIPS";
    case EM_SPARCV9:
        return "SPARC 64";
    case 258: // EM_LOONGARCH, newer than some elf.h
        return "LoongArch";
    default:
        return "machine " + IntToStr(machine);
    }
}

// The ELF header of the running program: what a library must match to be opened here.
struct THostIdentity {
    unsigned char Class = kNativeClass;
    unsigned char Data = 0;
    // Zero means that the architecture could not be found out; CheckOpenFile then skips that
    // comparison instead of refusing every library.
    unsigned Machine = 0;
};

// The header is read on the first call and the result kept for the life of the process. Class and
// byte order are known from the build; the architecture comes from the running executable.
const THostIdentity& Host() {
    static const THostIdentity host = [] {
        THostIdentity h;
        h.Data = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
        Ehdr self{};
        int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            // A short read or a missing signature leaves Machine at 0, the value for unknown.
            if (::pread(fd, &self, sizeof self, 0) == static_cast<ssize_t>(sizeof self) &&
                std::memcmp(self.e_ident, ELFMAG, SELFMAG) == 0)
                h.Machine = self.e_machine;
            ::close(fd);
        }
        return h;
    }();
    return host;
}

// The lookups read small pieces from a few places of the file (hash chains, symbols, names)
// many times; each is served from a few cached blocks instead of a system call of its own.
class TElfFile {
public:
    // The descriptor is borrowed: the caller keeps it open while this object is in use and closes
    // it afterwards.
    explicit TElfFile(int fd, uint64_t size) : FHandle(fd), FSize(size) {}
    uint64_t Size() const { return FSize; }

    // Reads [offset, offset + length) when it lies inside the file.
    bool Read(uint64_t offset, void* out, size_t length) const {
        // Testing the offset first keeps the subtraction from wrapping, and offset + length is not
        // formed at all because it could overflow. In a file of 100 bytes, offset 90 with length
        // 20 fails because 20 > 10.
        if (offset > FSize || length > FSize - offset) return false;
        auto* p = static_cast<char*>(out);
        while (length > 0) {
            // The pointer is good until the next BlockAt call, which may reuse the block for
            // another part of the file; the bytes are therefore copied out within this pass.
            const TBlock* block = BlockAt(offset);
            if (!block) return false;
            const uint64_t within = offset - block->Offset;
            if (within >= block->Size) return false; // the file ended early
            // A read that crosses a block boundary is split: 16 bytes at offset 4090 take 6 from
            // the block at 0 and 10 from the block at 4096.
            const size_t n = static_cast<size_t>(std::min<uint64_t>(length, block->Size - within));
            std::memcpy(p, block->Bytes.get() + within, n);
            p += n;
            offset += n;
            length -= n;
        }
        return true;
    }
    // Copies raw bytes, so T has to be a plain data type, and a number wider than a byte comes out
    // right only when the file has the host's byte order. Arrays work too, as the hash table
    // headers show.
    template <typename T> bool ReadValue(uint64_t offset, T& value) const {
        return Read(offset, &value, sizeof value);
    }

    // The file offset of [address, address + length) of the library's memory image, when a
    // loadable segment holds it from the file.
    std::optional<uint64_t> OffsetOf(uint64_t address, uint64_t length) const {
        // The file part of a segment counts, not its size in memory: the zero-filled tail has no
        // bytes to read. With p_vaddr 0x2000, p_filesz 0x500 and p_offset 0x1000, address 0x2100
        // and length 0x400 give offset 0x1100, while length 0x401 gives nothing. A range spread
        // over two segments gives nothing either.
        for (const Phdr& p : FLoads)
            if (address >= p.p_vaddr && address - p.p_vaddr <= p.p_filesz &&
                length <= p.p_filesz - (address - p.p_vaddr))
                return p.p_offset + (address - p.p_vaddr);
        return std::nullopt;
    }
    template <typename T> bool ReadAt(uint64_t address, T& value) const {
        std::optional<uint64_t> at = OffsetOf(address, sizeof value);
        return at && ReadValue(*at, value);
    }

    // Filled by CheckOpenFile from the program headers; while it is empty, OffsetOf and ReadAt
    // find nothing.
    std::vector<Phdr> FLoads;

private:
    static constexpr size_t kBlockSize = 4096;
    static constexpr size_t kBlockCount = 8;
    struct TBlock {
        // The initial value marks a block without content: block starts are multiples of 4096, so
        // no lookup can match it.
        uint64_t Offset = UINT64_MAX;
        size_t Size = 0; // bytes read: less than a block only at the end of the file
        // Zero for a block not yet used. Uses are numbered from 1, so unused blocks are taken
        // before a filled one is replaced.
        uint64_t LastUse = 0;
        std::unique_ptr<char[]> Bytes;
    };

    // The cached block holding `offset`, read when it is not cached (replacing the one used
    // longest ago); nullptr when reading fails.
    const TBlock* BlockAt(uint64_t offset) const {
        // Rounds down to the start of the block: offset 10000 lies 1808 bytes into the block at
        // 8192.
        const uint64_t start = offset - offset % kBlockSize;
        TBlock* oldest = &FBlocks[0];
        for (TBlock& b : FBlocks) {
            if (b.Offset == start) {
                b.LastUse = ++FUses;
                return &b;
            }
            if (b.LastUse < oldest->LastUse) oldest = &b;
        }
        TBlock& b = *oldest;
        // The block gives up its old position before its bytes are overwritten; otherwise a failed
        // read would leave it answering for the old offset with the wrong content.
        b.Offset = UINT64_MAX;
        if (!b.Bytes) b.Bytes.reset(new char[kBlockSize]); // filled by the read below
        // Read asks only for offsets inside the file, so start is below FSize. The last block is
        // shorter: in a file of 5000 bytes the block at 4096 wants 904.
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(kBlockSize, FSize - start));
        size_t got = 0;
        while (got < wanted) {
            ssize_t n = ::pread(FHandle, b.Bytes.get() + got, wanted - got,
                                static_cast<off_t>(start + got));
            if (n < 0 && errno == EINTR) continue;
            // An error and an early end of file are treated alike: what was read so far is kept
            // under its true size, and Read refuses the bytes beyond it.
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got == 0) return nullptr;
        b.Offset = start;
        b.Size = got;
        b.LastUse = ++FUses;
        return &b;
    }

    int FHandle;
    uint64_t FSize;
    // The const lookups write to this cache and its use counter, so one object must not serve two
    // threads at once.
    mutable std::array<TBlock, kBlockCount> FBlocks;
    mutable uint64_t FUses = 0;
};

// Taken from the dynamic section. The tables are given as addresses in the memory image, not as
// file offsets, so they go through OffsetOf or ReadAt; 0 means the library has no such entry.
struct TDynamicTables {
    uint64_t SymbolTable = 0, StringTable = 0, StringSize = 0, SymbolSize = sizeof(Sym);
    uint64_t GnuHash = 0, SysvHash = 0;
};

// Has to give the value the linker stored, modulo 2^32; "a" gives 5381 * 33 + 97 = 177670. The
// bytes are taken as unsigned, since a signed char above 127 would lower the sum.
uint32_t GnuHashOf(const char* name) {
    uint32_t h = 5381;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
        h = h * 33 + *c;
    return h;
}

// The hash of the older table: each byte shifts the value by four bits, so "ab" gives 97 * 16 + 98
// = 1650. Bits that reach the top four places are folded back into bits 4 to 7 and cleared, which
// keeps the result within 28 bits.
uint32_t SysvHashOf(const char* name) {
    uint32_t h = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c) {
        h = (h << 4) + *c;
        uint32_t g = h & 0xf0000000u;
        if (g) h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// Symbol `index` is a defined function or object named `name`, visible to other modules.
bool IsDefinition(const TElfFile& elf, const TDynamicTables& t, uint64_t index, const char* name) {
    Sym sym{};
    // The division guards the address computation against overflow. It needs a SymbolSize other
    // than 0, which CheckOpenFile ensures before any lookup.
    if (index > (UINT64_MAX - t.SymbolTable) / t.SymbolSize ||
        !elf.ReadAt(t.SymbolTable + index * t.SymbolSize, sym))
        return false;
    // The terminating zero is part of the comparison, so a longer name in the table that merely
    // begins with `name` does not match.
    const size_t length = std::strlen(name) + 1;
    if (sym.st_name >= t.StringSize || length > t.StringSize - sym.st_name) return false;
    std::vector<char> text(length);
    std::optional<uint64_t> at = elf.OffsetOf(t.StringTable + sym.st_name, length);
    if (!at || !elf.Read(*at, text.data(), length) || std::memcmp(text.data(), name, length) != 0)
        return false;
    // Binding and type are packed the same way in both ELF classes, so the 64-bit macros serve
    // 32-bit symbols as well.
    const unsigned bind = ELF64_ST_BIND(sym.st_info), type = ELF64_ST_TYPE(sym.st_info);
    // An undefined section index marks a mere reference to a symbol of another library, and a
    // local symbol cannot be found from outside.
    return sym.st_shndx != SHN_UNDEF && (bind == STB_GLOBAL || bind == STB_WEAK) &&
           (type == STT_FUNC || type == STT_OBJECT);
}

// The hash selects a bucket, the bucket names the first symbol of a chain, and the chain words run
// parallel to the symbol table from the first hashed symbol on. The bloom filter is stepped over,
// as it only speeds up misses.
bool FindGnu(const TElfFile& elf, const TDynamicTables& t, const char* name) {
    uint32_t header[4]; // buckets, first hashed symbol, bloom words, bloom shift
    if (!elf.ReadAt(t.GnuHash, header) || header[0] == 0) return false;
    const uint32_t h = GnuHashOf(name);
    // With 4 buckets and 2 bloom words of 8 bytes, the buckets start 16 + 16 = 32 bytes into the
    // table and the chains 16 bytes later, at 48.
    const uint64_t buckets = t.GnuHash + sizeof header + uint64_t(header[2]) * sizeof(Addr);
    uint32_t index = 0;
    // A bucket below the first hashed symbol, such as the 0 of an empty one, leads to no chain;
    // going on would make index - header[1] wrap.
    if (!elf.ReadAt(buckets + uint64_t(h % header[0]) * 4, index) || index < header[1])
        return false;
    const uint64_t chains = buckets + uint64_t(header[0]) * 4;
    for (size_t step = 0; step < kMaxChainSteps; ++step, ++index) {
        uint32_t hash = 0;
        if (!elf.ReadAt(chains + uint64_t(index - header[1]) * 4, hash)) return false;
        // The low bit of a chain word marks the end of the chain and is not part of the hash, so
        // it is set on both sides: a hash of 0x1234 is stored as 0x1235 in a last entry and still
        // matches. Different names can share a hash, hence the check of the symbol itself.
        if ((hash | 1) == (h | 1) && IsDefinition(elf, t, index, name)) return true;
        if (hash & 1) return false;
    }
    return false;
}

// A bucket holds the first symbol index, and the chain word at a symbol's own index holds the next
// one, until 0 ends the chain.
bool FindSysv(const TElfFile& elf, const TDynamicTables& t, const char* name) {
    uint32_t header[2]; // buckets, chain length
    if (!elf.ReadAt(t.SysvHash, header) || header[0] == 0) return false;
    uint32_t index = 0;
    if (!elf.ReadAt(t.SysvHash + 8 + uint64_t(SysvHashOf(name) % header[0]) * 4, index))
        return false;
    const uint64_t chains = t.SysvHash + 8 + uint64_t(header[0]) * 4;
    for (size_t step = 0; step < kMaxChainSteps && index != 0 && index < header[1]; ++step) {
        if (IsDefinition(elf, t, index, name)) return true;
        if (!elf.ReadAt(chains + uint64_t(index) * 4, index)) return false;
    }
    return false;
}

// Whether the table the loader will use to look up the library's symbols is whole. The loader
// trusts it: a bloom filter size that is no power of two stops the process, and a bucket or
// chain pointing outside the table makes every lookup that reaches the library read wild
// memory. The loader uses the GNU table when there is one, the SysV table otherwise.
bool HashTableWhole(const TElfFile& elf, const TDynamicTables& t) {
    uint64_t symbols = 0; // the number of entries of the symbol table the lookups may reach
    if (t.GnuHash) {
        uint32_t header[4]; // buckets, first hashed symbol, bloom words, bloom shift
        if (!elf.ReadAt(t.GnuHash, header)) return false;
        const uint32_t buckets = header[0], first = header[1], words = header[2];
        // A power of two shares no bit with its predecessor: 8 & 7 is 0, but 6 & 5 is 4. Zero
        // would pass that test and is therefore refused separately.
        if (buckets == 0 || words == 0 || (words & (words - 1)) != 0 || header[3] >= 32)
            return false;
        const uint64_t bucketsAt = t.GnuHash + sizeof header + uint64_t(words) * sizeof(Addr);
        const uint64_t chainsAt = bucketsAt + uint64_t(buckets) * 4;
        // Header, bloom filter and buckets have to lie in the file part of one segment; the loop
        // below dereferences OffsetOf on the strength of this.
        if (!elf.OffsetOf(t.GnuHash, chainsAt - t.GnuHash)) return false;
        uint32_t last = 0; // the start of the last chain
        std::vector<uint32_t> chunk(1024);
        for (uint32_t done = 0; done < buckets;) {
            // Reading in pieces keeps the memory small whatever count the file states: 2500
            // buckets come as 1024, 1024 and 452.
            const uint32_t n = std::min<uint32_t>(buckets - done, uint32_t(chunk.size()));
            if (!elf.Read(*elf.OffsetOf(bucketsAt + uint64_t(done) * 4, uint64_t(n) * 4),
                          chunk.data(), size_t(n) * 4))
                return false;
            for (uint32_t i = 0; i < n; ++i) {
                if (chunk[i] != 0 && chunk[i] < first) return false;
                last = std::max(last, chunk[i]);
            }
            done += n;
        }
        // With all buckets empty no chain is reachable, and just the unhashed symbols in front
        // have to be present.
        symbols = first;
        if (last != 0) {
            // Chains lie one after another; the last one ends the table.
            uint64_t index = last;
            // No bucket starts after `last`, so a walk from any of them ends at this end mark at
            // the latest. If the last chain starts at 40 and word 42 has the low bit set, the
            // symbol table needs 43 entries.
            for (size_t step = 0;; ++step, ++index) {
                uint32_t hash = 0;
                if (step >= kMaxChainSteps || !elf.ReadAt(chainsAt + (index - first) * 4, hash))
                    return false;
                if (hash & 1) break;
            }
            symbols = index + 1;
        }
    } else if (t.SysvHash) {
        uint32_t header[2]; // buckets, chain length (= symbols)
        if (!elf.ReadAt(t.SysvHash, header) || header[0] == 0) return false;
        // Buckets and chains follow each other and both hold symbol indexes, so one pass checks
        // them together; 3 buckets and 10 symbols make 13 words. The sum is formed in 64 bits
        // because two 32-bit counts could overflow.
        const uint64_t entries = uint64_t(header[0]) + header[1];
        std::optional<uint64_t> at = elf.OffsetOf(t.SysvHash + 8, entries * 4);
        if (!at) return false;
        std::vector<uint32_t> chunk(1024);
        for (uint64_t done = 0; done < entries;) {
            const size_t n = size_t(std::min<uint64_t>(entries - done, chunk.size()));
            if (!elf.Read(*at + done * 4, chunk.data(), n * 4)) return false;
            // A chain length of 0 is refused here as well, since even the 0 of an empty bucket is
            // not below it.
            for (size_t i = 0; i < n; ++i)
                if (chunk[i] >= header[1]) return false;
            done += n;
        }
        symbols = header[1];
    }
    // The division comes first so that the product after it cannot overflow. Without a hash table
    // of either kind symbols is 0, and the symbol table is asked for no bytes.
    return symbols <= (UINT64_MAX - t.SymbolTable) / t.SymbolSize &&
           elf.OffsetOf(t.SymbolTable, symbols * t.SymbolSize) &&
           elf.OffsetOf(t.StringTable, t.StringSize);
}

TLibraryCheck Unfit(std::string reason) {
    return {TLibraryKind::Unfit, std::move(reason)};
}

// Expects a fresh TElfFile, as the segments are appended to FLoads. The first failed test decides
// the answer, so a message names the most basic mismatch rather than a consequence of it.
TLibraryCheck CheckOpenFile(TElfFile& elf, const char* entryPoint) {
    unsigned char ident[EI_NIDENT] = {};
    if (!elf.Read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return Unfit("it is not a library: the file (" + IntToStr(int64_t(elf.Size())) +
                     " bytes) does not start with the ELF signature");
    const THostIdentity& host = Host();
    uint16_t machine = 0; // at the same place in either class
    const bool sameOrder = ident[EI_DATA] == host.Data;
    // The number is needed for the message even when the byte order is foreign: a big-endian 21
    // reads as 0x1500 on a little-endian host and is swapped back to 0x0015, "PowerPC 64".
    if (elf.ReadValue(18, machine) && !sameOrder) machine = uint16_t(machine >> 8 | machine << 8);
    const std::string bits = ident[EI_CLASS] == ELFCLASS32   ? "32-bit"
                             : ident[EI_CLASS] == ELFCLASS64 ? "64-bit"
                                                             : "unknown-class";
    const std::string hostBits = host.Class == ELFCLASS64 ? "64-bit" : "32-bit";
    if (ident[EI_CLASS] != host.Class)
        return Unfit("it is a " + bits + " library (" + MachineName(machine) +
                     "); this host loads " + hostBits + " libraries");
    if (!sameOrder)
        return Unfit(std::string("it is a ") +
                     (ident[EI_DATA] == ELFDATA2MSB ? "big-endian" : "little-endian") +
                     " library; this host is " +
                     (host.Data == ELFDATA2MSB ? "big-endian" : "little-endian"));
    Ehdr header{};
    // Class and byte order are known to match from here on, so whole headers can be read into the
    // native structures.
    if (!elf.ReadValue(0, header))
        return Unfit("it is cut short: the file (" + IntToStr(int64_t(elf.Size())) +
                     " bytes) ends inside the ELF header");
    if (host.Machine != 0 && header.e_machine != host.Machine)
        return Unfit("it is a library for " + MachineName(header.e_machine) +
                     "; this host runs on " + MachineName(host.Machine));
    // A position-independent executable has this type too and passes on to the later checks.
    if (header.e_type != ET_DYN) return Unfit("it is an ELF file but no shared library");
    // The table is read below as an array of Phdr, which is right only when the file's entries
    // have exactly that size.
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0 ||
        header.e_phnum > kMaxProgramHeaders)
        return Unfit("it is damaged: its program header table is malformed");
    std::vector<Phdr> headers(header.e_phnum);
    if (!elf.Read(header.e_phoff, headers.data(), headers.size() * sizeof(Phdr)))
        return Unfit("it is cut short: the file (" + IntToStr(int64_t(elf.Size())) +
                     " bytes) ends before its program headers");
    const Phdr* dynamic = nullptr;
    uint64_t end = 0;
    for (const Phdr& p : headers) {
        if (p.p_type != PT_LOAD && p.p_type != PT_DYNAMIC) continue;
        // The overflow test has to precede the sum formed in the next step. A segment may be
        // larger in memory than in the file, but not the other way round.
        if (p.p_offset > UINT64_MAX - p.p_filesz || p.p_filesz > p.p_memsz)
            return Unfit("it is damaged: a segment is malformed");
        // Collects the furthest byte needed: segments at 0 with 0x1000 bytes and at 0x2000 with
        // 0x300 bytes need a file of at least 0x2300, or 8960, bytes.
        end = std::max<uint64_t>(end, p.p_offset + p.p_filesz);
        if (p.p_type == PT_LOAD) elf.FLoads.push_back(p);
        // Points into `headers`, which therefore must not grow or go away while the dynamic
        // section is read.
        if (p.p_type == PT_DYNAMIC) dynamic = &p;
    }
    if (end > elf.Size())
        return Unfit("it is cut short: its segments need " + IntToStr(int64_t(end)) +
                     " bytes, the file has " + IntToStr(int64_t(elf.Size())));
    if (elf.FLoads.empty() || !dynamic)
        return Unfit("it is damaged: it has no loadable segment or no dynamic section");

    TDynamicTables tables;
    const size_t entries = std::min<uint64_t>(dynamic->p_filesz / sizeof(Dyn), kMaxDynamicEntries);
    for (size_t i = 0; i < entries; ++i) {
        Dyn d{};
        // The list normally ends at DT_NULL; a failed read ends it too, and the entries gathered
        // so far are judged by the checks below.
        if (!elf.ReadValue(dynamic->p_offset + i * sizeof(Dyn), d) || d.d_tag == DT_NULL) break;
        switch (d.d_tag) {
        case DT_SYMTAB:
            tables.SymbolTable = d.d_un.d_ptr;
            break;
        case DT_STRTAB:
            tables.StringTable = d.d_un.d_ptr;
            break;
        case DT_STRSZ:
            tables.StringSize = d.d_un.d_val;
            break;
        case DT_SYMENT:
            tables.SymbolSize = d.d_un.d_val;
            break;
        case DT_GNU_HASH:
            tables.GnuHash = d.d_un.d_ptr;
            break;
        case DT_HASH:
            tables.SysvHash = d.d_un.d_ptr;
            break;
        default:
            break;
        }
    }
    // A larger entry is accepted, as lookups step by SymbolSize. A smaller one would make entries
    // overlap, and 0 would divide by zero in the checks that follow.
    if (tables.SymbolSize < sizeof(Sym))
        return Unfit("it is damaged: its dynamic symbol table is malformed");
    // Comes before the search for the entry point, so a damaged library is reported as unfit and
    // not as a sound library that is no package.
    if (!HashTableWhole(elf, tables))
        return Unfit("it is damaged: its symbol hash table is malformed");
    // Looked up as the loader will look it up.
    const bool found = tables.SymbolTable && tables.StringTable &&
                       (tables.GnuHash ? FindGnu(elf, tables, entryPoint)
                                       : tables.SysvHash && FindSysv(elf, tables, entryPoint));
    if (!found)
        return {TLibraryKind::NotPackage,
                std::string("it is not a package: it defines no ") + entryPoint + " entry point"};
    return {TLibraryKind::Package, ""};
}

} // namespace

TLibraryCheck CheckPackageLibrary(const std::string& file, const char* entryPoint) {
    // Non-blocking, so that a pipe with the name of a library does not hold the host.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Unfit(std::string("it cannot be opened: ") + std::strerror(errno));
    struct stat info {};
    // The branches below assign their result instead of returning it, so that they all reach the
    // close; the error text is also made before close can change errno.
    TLibraryCheck result;
    if (::fstat(fd, &info) != 0)
        result = Unfit(std::string("it cannot be read: ") + std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        result = Unfit("it is not a regular file");
    else {
        TElfFile elf(fd, uint64_t(info.st_size));
        result = CheckOpenFile(elf, entryPoint);
    }
    ::close(fd);
    return result;
}

std::vector<std::string> LibraryFiles(const std::string& folder) {
    std::vector<std::string> files;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return files;
    // "/opt/p" and "/opt/p/" both lead to "/opt/p/x.so".
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // As a path's extension: "x.so" and "..so" have one, ".so" alone has none.
        if (name.size() <= 3 || name.substr(name.size() - 3) != ".so") continue;
        std::string path = prefix + std::string(name);
        struct stat info {};
        // The directory entry alone settles a plain file. A link, or a file system that does not
        // report types, needs stat, which follows the link; one that leads nowhere is left out.
        const bool regular =
            entry->d_type == DT_REG || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                        ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode));
        if (regular) files.push_back(std::move(path));
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes repeated runs see the same sequence, which decides
    // between packages of the same name.
    std::sort(files.begin(), files.end());
    return files;
}

bool IsMappedByProcess(const std::string& file) {
    struct stat wanted {};
    if (::stat(file.c_str(), &wanted) != 0) return false;
    struct TSearch {
        dev_t Device;
        ino_t Inode;
        bool Found = false;
    } search{wanted.st_dev, wanted.st_ino};
    // Walks the libraries mapped at this moment, so the answer can change after a dlopen or
    // dlclose. A nonzero return from the callback ends the walk at the first match.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<TSearch*>(data);
            struct stat mapped {};
            // The main program is listed with an empty name and is passed over.
            if (info->dlpi_name && *info->dlpi_name && ::stat(info->dlpi_name, &mapped) == 0 &&
                mapped.st_dev == s->Device && mapped.st_ino == s->Inode)
                s->Found = true;
            return s->Found ? 1 : 0;
        },
        &search);
    return search.Found;
}
