// A file object over a binary file stream.
#include "file.h"

#include "platform/win32.h"

#include <climits>
#include <cstring>
#include <iomanip>

// Reads and writes a binary file through a stream and can cut its reads off at a chosen position.
// CFile works through m_stream, which sits directly on m_file after Open and on a CBoundedFileBuf
// over the same m_file after LimitTo. A seek on the bounded buffer only records a position; the
// file itself moves at the next refill. Failure bits stay in m_stream, so after one failed read
// the later ones fail too.
CBoundedFileBuf::CBoundedFileBuf(std::filebuf* file, int64_t end)
    : m_file(file), m_end(end), m_bufferStart(0) {
    const std::streampos at = m_file->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    m_bufferStart = at == std::streampos(-1) ? 0 : (int64_t)at;
    setg(m_buffer, m_buffer, m_buffer);
}

int64_t CBoundedFileBuf::Position() const { return m_bufferStart + (gptr() - eback()); }

CBoundedFileBuf::int_type CBoundedFileBuf::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const int64_t at = Position();
    if (at >= m_end)
        return traits_type::eof();
    // With m_end 5000 and at 4096 this asks for 904 bytes; with at 0 it would ask for 5000 and is
    // cut to the 4096 the buffer holds.
    int64_t want = m_end - at;
    if (want > (int64_t)sizeof(m_buffer))
        want = sizeof(m_buffer);
    if (m_file->pubseekpos(at, std::ios_base::in) == std::streampos(-1))
        return traits_type::eof();
    const std::streamsize got = m_file->sgetn(m_buffer, want);
    // Position() adds the used part of the buffer to m_bufferStart, so this and the get area must
    // change together.
    m_bufferStart = at;
    if (got <= 0) {
        setg(m_buffer, m_buffer, m_buffer);
        return traits_type::eof();
    }
    setg(m_buffer, m_buffer, m_buffer + got);
    return traits_type::to_int_type(*gptr());
}

CBoundedFileBuf::pos_type CBoundedFileBuf::seekoff(off_type offset, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode which) {
    int64_t base = 0;
    if (dir == std::ios_base::cur)
        base = Position();
    else if (dir == std::ios_base::end)
        base = m_end;
    // tellg arrives here too, as an offset of 0 from cur, so asking for the position also drops
    // the buffered bytes.
    return seekpos(pos_type(off_type(base + offset)), which);
}

CBoundedFileBuf::pos_type CBoundedFileBuf::seekpos(pos_type position,
                                                   std::ios_base::openmode which) {
    // A position past m_end is accepted; the next underflow then reports the end.
    if (!(which & std::ios_base::in) || (off_type)position < 0)
        return pos_type(off_type(-1));
    m_bufferStart = (off_type)position;
    setg(m_buffer, m_buffer, m_buffer);
    return position;
}

CFile::CFile()
    : m_bounded(nullptr), m_stream(nullptr), m_sizeFixed(false), m_syncWrites(false), m_size(0),
      m_baseOffset(0) {}

CFile::~CFile() {
    m_stream.rdbuf(nullptr);
    delete m_bounded;
}

void CFile::Close() {
    // Before a successful Open the stream has no buffer and so carries badbit, which keeps the
    // null m_file from being used.
    if (!m_stream.good())
        return;
    m_stream.flush();
    if (!m_file->close())
        m_stream.setstate(std::ios::failbit);
}

int CFile::Tell() {
    if (!m_stream.good())
        return -1;
    const std::streampos at = m_stream.tellg();
    if (at == std::streampos(-1) || (int64_t)at > INT_MAX)
        return -1;
    return (int)(int64_t)at;
}

bool CFile::Open(const std::string& path, int mode) {
    std::ios::openmode flags;
    switch (mode) {
    case FILE_READ:
        flags = std::ios::in | std::ios::binary;
        break;
    case FILE_WRITE:
        flags = std::ios::out | std::ios::binary;
        break;
    case FILE_APPEND:
        flags = std::ios::out | std::ios::app | std::ios::binary;
        break;
    case FILE_WRITE_TRUNCATE:
    case FILE_WRITE_NEW:
        flags = std::ios::out | std::ios::trunc | std::ios::binary;
        break;
    default:
        m_stream.setstate(std::ios::failbit);
        return false;
    }
    // A second Open fails and marks the stream as failed, but the first file stays attached.
    if (m_file) {
        m_stream.setstate(std::ios::failbit);
        return false;
    }
    // A folder is no file: it opens for reading here, but every read of it would fail.
    m_file.reset(platform::OpenFileBuffer(path, flags,
                                          mode == FILE_WRITE_NEW ? platform::OpenRule::NewOnly
                                                                 : platform::OpenRule::Any));
    if (!m_file)
        return false;
    m_syncWrites = mode == FILE_WRITE_NEW;
    // Setting the buffer also clears the badbit the stream had without one.
    m_stream.rdbuf(m_file.get());
    return m_stream.good();
}

bool CFile::Read(void* buffer, int bytes) {
    if (bytes < 0)
        return false;
    m_stream.read(static_cast<char*>(buffer), bytes);
    // With 10 bytes left, asking for 10 succeeds, while asking for 12 copies 10, returns false and
    // leaves the stream failed.
    return m_stream.gcount() == bytes && m_stream.good();
}

bool CFile::ReadFloat(float* out) {
    float value = 0.0f;
    m_stream >> value;
    if (!m_stream.fail())
        *out = value;
    return m_stream.good();
}

bool CFile::ReadInt(int* out) {
    int value = 0;
    m_stream >> value;
    if (!m_stream.fail())
        *out = value;
    return m_stream.good();
}

bool CFile::ReadLine(char* buffer, int size) {
    if (size < 1)
        return false;
    buffer[0] = '\0';
    m_stream.getline(buffer, size);
    return m_stream.good();
}

bool CFile::ReadWord(char* buffer, int size) {
    if (size < 1)
        return false;
    buffer[0] = '\0';
    // The width counts the terminator: with size 4, "abcdef" comes back as "abc" and then "def".
    m_stream >> std::setw(size) >> buffer;
    return m_stream.good();
}

// For an archive member the base offset is the start of its data. The seek clears eofbit but does
// nothing once failbit is set.
void CFile::Rewind() { m_stream.seekg(m_baseOffset, std::ios::beg); }

void CFile::Skip(int bytes) { m_stream.seekg(bytes, std::ios::cur); }

void CFile::SetSize(int bytes) {
    m_size = bytes;
    m_sizeFixed = true;
}

// Measures once by seeking to the end and back, then keeps the answer, even a -1; later writes do
// not change it.
int CFile::GetSize() {
    if (m_sizeFixed)
        return m_size;
    int64_t size = -1;
    if (m_stream.good()) {
        const std::streampos at = m_stream.tellg();
        m_stream.seekg(0, std::ios::end);
        const std::streampos end = m_stream.tellg();
        if (at != std::streampos(-1) && end != std::streampos(-1))
            size = (int64_t)end;
        m_stream.seekg(at);
    }
    // A length the int cannot hold is no length at all.
    if (size > INT_MAX)
        size = -1;
    m_size = (int32_t)size;
    m_sizeFixed = true;
    return m_size;
}

bool CFile::Write(const void* buffer, int bytes) {
    if (!m_stream.good() || bytes < 0)
        return false;
    m_stream.write(static_cast<const char*>(buffer), bytes);
    m_stream.flush();
    // A failed sync becomes badbit, so this write and the later ones report false.
    if (m_syncWrites && m_stream.good() && !platform::SyncFileBuffer(m_file.get()))
        m_stream.setstate(std::ios::badbit);
    return m_stream.good();
}

void CFile::LimitTo(int64_t end) {
    if (m_bounded || !m_file)
        return;
    m_bounded = new CBoundedFileBuf(m_file.get(), end);
    // rdbuf clears the state bits, so an earlier failure is saved here and put back.
    const std::ios::iostate state = m_stream.rdstate();
    m_stream.rdbuf(m_bounded);
    m_stream.clear(state);
}
