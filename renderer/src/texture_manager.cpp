// The texture manager: loading by name through the engine's image loader, uploads, the bind
// cache, deletion and the statistics line.
#include "texture_manager.h"

#include "gl_dispatch.h"
#include "prism_globals.h"

#include <cstring>
#include <new>

// Keeps one record per texture and hands out handles made of a position and a uid. Load and
// CreateFromImage both build a record with NewRecord, fill it through UploadImage and append it to
// the list, whose records the manager owns. The uid identifies a texture, while the position only
// speeds up Lookup. Bind skips the OpenGL call when the uid is already bound, so code that binds
// elsewhere would mislead it. SetContext must follow each gain or loss of the context.
uint32_t g_textureUid = 0;

namespace {

const size_t kNameCapacity = sizeof(CTexture::name);

TextureHandle HandleOf(const CTexture* record) {
    TextureHandle handle;
    handle.index = record->index;
    handle.uid = record->uid;
    return handle;
}

void FreePixels(CImage* image) {
    if (!image->pixels) {
        return;
    }
    void* block = image->pixels;
    // Free receives the address of a local copy, so the image's own pointer is cleared separately
    // below.
    if (g_memory) {
        g_memory->Free(&block);
    }
    image->pixels = nullptr;
}

} // namespace

// The statistics come first, while the records they name still exist.
CTextureManager::~CTextureManager() {
    LogStats(true);
    for (CTexture* record : m_textures) {
        // After the context is gone its textures went with it.
        if (m_context && record->glName) {
            g_gl.glDeleteTextures(1, &record->glName);
        }
        delete record;
    }
}

TextureHandle CTextureManager::GetNullHandle() { return TextureHandle(); }

// Compares uids alone, since a position can be out of date. Both paths give true, so the result
// does not tell whether OpenGL was called.
bool CTextureManager::Bind(const TextureHandle& handle) {
    if (handle.uid == m_bound.uid || !m_context) {
        return true;
    }
    m_bound = handle;
    // Lookup gives the default record for an unknown handle, so the result can be used without a
    // null test.
    g_gl.glBindTexture(GL_TEXTURE_2D, Lookup(handle)->glName);
    return true;
}

// Unlike Load, keeps the record when there is no image or no context, so the caller gets a handle
// with no texture behind it. Only a refused image gives the null handle. The pixels stay the
// caller's.
TextureHandle CTextureManager::CreateFromImage(const CImage* image, bool mipmap) {
    CTexture* record = NewRecord("", mipmap);
    if (!record) {
        return TextureHandle();
    }
    if (UploadImage(record, image) == Upload::Refused) {
        delete record;
        return TextureHandle();
    }
    m_textures.push_back(record);
    return HandleOf(record);
}

// A name already loaded gives the existing texture, whatever mipmap setting is asked for now. A
// new one is kept only if it was really uploaded, so a load without a context gives the null
// handle and can be tried again later.
TextureHandle CTextureManager::Load(std::string name, bool mipmap) {
    // A longer name would not fit the record and could never be found again as given.
    if (name.size() >= kNameCapacity) {
        return TextureHandle();
    }
    for (CTexture* record : m_textures) {
        if (name == record->name) {
            return HandleOf(record);
        }
    }
    CTexture* record = NewRecord(name.c_str(), mipmap);
    if (!record) {
        return TextureHandle();
    }
    CImage image;
    bool made = g_imageLoader && g_imageLoader->LoadImage(name, &image) &&
                UploadImage(record, &image) == Upload::Made;
    // Runs on success and failure alike; after an upload OpenGL holds its own copy of the pixels.
    FreePixels(&image);
    if (!made) {
        delete record;
        return TextureHandle();
    }
    m_textures.push_back(record);
    return HandleOf(record);
}

// Finds the record by uid and ignores an unknown one. Erasing moves later records down by one
// without changing their stored index; Lookup copes with that.
void CTextureManager::Delete(const TextureHandle& handle) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        CTexture* record = *it;
        if (record->uid != handle.uid) {
            continue;
        }
        m_totalBytes -= record->bytes;
        if (m_context && record->glName) {
            g_gl.glDeleteTextures(1, &record->glName);
        }
        delete record;
        m_textures.erase(it);
        return;
    }
}

int CTextureManager::GetCount() { return (int)m_textures.size(); }

void CTextureManager::LogStats(bool listNames) {
    if (!g_log) {
        return;
    }
    g_log->Log("Antal texturer %d, gfx mem in use %lld", GetCount(), (long long)m_totalBytes);
    if (listNames) {
        for (const CTexture* record : m_textures) {
            g_log->Log("%s", record->name);
        }
    }
}

// OpenGL sets parameters on the bound texture, so the bind must come first, and the texture stays
// bound afterwards.
void CTextureManager::SetWrap(const TextureHandle& handle, int wrapS, int wrapT) {
    Bind(handle);
    if (!m_context) {
        return;
    }
    g_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    g_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}

void CTextureManager::SetWrap(const TextureHandle& handle, int wrap) {
    SetWrap(handle, wrap, wrap);
}

// The remembered binding belongs to the old context; forgetting it makes the next Bind of a real
// texture reach OpenGL.
void CTextureManager::SetContext(bool current) {
    m_context = current;
    m_bound = TextureHandle();
}

// The index is the position the record will have once appended, so nothing may be added to the
// list before the caller's push_back.
CTexture* CTextureManager::NewRecord(const char* name, bool mipmap) {
    CTexture* record = new (std::nothrow) CTexture;
    if (!record) {
        return nullptr;
    }
    strncpy(record->name, name, kNameCapacity - 1);
    record->mipmap = mipmap;
    record->index = (int32_t)m_textures.size();
    // Uid 0 stands for the null handle, so when the counter wraps from 4294967295 to 0 it moves on
    // to 1.
    if (++g_textureUid == 0) {
        g_textureUid = 1;
    }
    record->uid = g_textureUid;
    return record;
}

// Refused means an image that cannot be used, NoTexture that there were no pixels or no context.
// The format and size checks run before the context test and before any change to the record or
// the total.
CTextureManager::Upload CTextureManager::UploadImage(CTexture* record, const CImage* image) {
    if (!image || !image->pixels) {
        return Upload::NoTexture;
    }
    int bytesPerPixel = image->bytesPerPixel;
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || image->width < 0 || image->height < 0) {
        return Upload::Refused;
    }
    // Widened before multiplying so that the limit test sees the true size: 4 * 32768 * 16384 is
    // 2147483648, one more than fits the record's 32 bits.
    int64_t bytes = (int64_t)bytesPerPixel * image->width * image->height;
    if (bytes > INT32_MAX) {
        return Upload::Refused;
    }
    if (!m_context) {
        return Upload::NoTexture;
    }
    m_totalBytes += bytes;
    record->bytes = (int32_t)bytes;
    // The upload leaves the new texture bound.
    m_bound = HandleOf(record);
    GLenum format = bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    g_gl.glGenTextures(1, &record->glName);
    // Rows are packed without padding. With the default alignment of 4, a row of 5 pixels at 3
    // bytes would be read as 16 bytes instead of 15, and the picture would shear.
    g_gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_gl.glBindTexture(GL_TEXTURE_2D, record->glName);
    GLint minFilter = GL_LINEAR;
    if (record->mipmap) {
        g_gl.gluBuild2DMipmaps(GL_TEXTURE_2D, bytesPerPixel, image->width, image->height, format,
                               GL_UNSIGNED_BYTE, image->pixels);
        // This filter needs the smaller levels just built. Without them GL_LINEAR must be set,
        // because OpenGL's default filter expects mipmaps and would treat the texture as
        // incomplete.
        minFilter = GL_LINEAR_MIPMAP_NEAREST;
    } else {
        g_gl.glTexImage2D(GL_TEXTURE_2D, 0, bytesPerPixel, image->width, image->height, 0, format,
                          GL_UNSIGNED_BYTE, image->pixels);
    }
    g_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    g_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return Upload::Made;
}

// Tries the handle's position first, then searches by uid. With three records and the first
// deleted, the handle with index 2 is out of range, and the search finds its record at position 1.
// Once another texture fills position 2, the uid test keeps the old handle from matching it. Never
// gives null.
CTexture* CTextureManager::Lookup(const TextureHandle& handle) {
    if (handle.uid == 0) {
        return &m_default;
    }
    int count = (int)m_textures.size();
    if (handle.index >= 0 && handle.index < count && m_textures[handle.index]->uid == handle.uid) {
        return m_textures[handle.index];
    }
    for (int i = count - 1; i >= 0; --i) {
        if (m_textures[i]->uid == handle.uid) {
            return m_textures[i];
        }
    }
    return &m_default;
}
