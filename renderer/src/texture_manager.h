// The renderer's store of OpenGL textures, shared by name, with a one-entry bind cache.
#pragma once

#include "gfx_interface.h"

#include <cstdint>
#include <string>
#include <vector>

// One texture; a nameless one was made from an image record.
struct CTexture {
    char name[256] = {};
    uint32_t glName = 0;
    bool mipmap = false;
    int32_t index = 0;
    uint32_t uid = 0;
    int32_t bytes = 0;
};

// The module-wide serial counter; 0 is never given out.
extern uint32_t g_textureUid;

class CTextureManager : public ITextureManager {
public:
    CTextureManager() = default;
    ~CTextureManager() override;

    TextureHandle GetNullHandle() override;
    bool Bind(const TextureHandle& handle) override;
    TextureHandle CreateFromImage(const CImage* image, bool mipmap) override;
    TextureHandle Load(std::string name, bool mipmap) override;
    void Delete(const TextureHandle& handle) override;
    int GetCount() override;
    void LogStats(bool listNames) override;
    void SetWrap(const TextureHandle& handle, int wrapS, int wrapT) override;
    void SetWrap(const TextureHandle& handle, int wrap) override;

    // Whether the renderer's context is current. Without it nothing reaches OpenGL, and a new
    // context starts with texture 0 bound.
    void SetContext(bool current);

private:
    enum class Upload { Made, NoTexture, Refused };

    CTexture* NewRecord(const char* name, bool mipmap);
    Upload UploadImage(CTexture* record, const CImage* image);
    CTexture* Lookup(const TextureHandle& handle);

    std::vector<CTexture*> m_textures;
    TextureHandle m_bound;
    CTexture m_default;
    int64_t m_totalBytes = 0;
    bool m_context = false;
};
