#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::OpenGL {

// A cube map from six image files in the order +X, -X, +Y, -Y, +Z, -Z. A face
// that cannot be read, or whose size or channels differ from the first good
// face, is logged and filled with a white face of the right size, so the
// cube map stays complete.
class GlCubeTexture {
public:
    GlCubeTexture(const std::string& name, const std::vector<std::string>& facePaths);
    virtual ~GlCubeTexture();

    GlCubeTexture(const GlCubeTexture&) = delete;
    GlCubeTexture& operator=(const GlCubeTexture&) = delete;

    virtual void Bind(uint32_t unit = 0) const;
    virtual const std::string& GetName() const { return m_Name; }
    virtual const std::vector<std::string>& GetPaths() const { return m_Paths; }

    void Load();

    uint32_t GetRendererID() const { return m_RendererID; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetInternalFormat() const { return m_InternalFormat; }
    uint32_t GetDataFormat() const { return m_DataFormat; }

    static constexpr size_t FaceCount = 6;

private:
    uint32_t m_RendererID = 0;
    std::string m_Name;
    std::vector<std::string> m_Paths;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_InternalFormat = 0;
    uint32_t m_DataFormat = 0;
};

} // namespace Engine::OpenGL
