#pragma once

// Builds Wavefront OBJ text for the generated meshes. Numbers are written in
// their shortest exact form, so the output is the same on every run.

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class ObjWriter {
public:
    // One face corner: 1-based indices as OBJ counts them; 0 leaves a
    // texture coordinate or normal out.
    struct Corner {
        int Position;
        int TexCoord;
        int Normal;
    };

    void Comment(const std::string& text) { m_Text += "# " + text + "\n"; }
    void Object(const std::string& name) { m_Text += "o " + name + "\n"; }

    // Each returns the 1-based index of what it added.
    int Position(const glm::vec3& p)
    {
        m_Text += "v " + Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + "\n";
        return ++m_Positions;
    }
    int TexCoord(const glm::vec2& t)
    {
        m_Text += "vt " + Number(t.x) + " " + Number(t.y) + "\n";
        return ++m_TexCoords;
    }
    int Normal(const glm::vec3& n)
    {
        m_Text += "vn " + Number(n.x) + " " + Number(n.y) + " " + Number(n.z) + "\n";
        return ++m_Normals;
    }

    void Face(const std::vector<Corner>& corners)
    {
        m_Text += "f";
        // Appended piece by piece: GCC 12's optimiser warns (-Wrestrict,
        // wrongly) about `"/" + std::to_string(...)`.
        for (const Corner& c : corners) {
            m_Text += ' ';
            m_Text += std::to_string(c.Position);
            if (c.TexCoord > 0) {
                m_Text += '/';
                m_Text += std::to_string(c.TexCoord);
            }
            if (c.Normal > 0) {
                m_Text += c.TexCoord > 0 ? "/" : "//";
                m_Text += std::to_string(c.Normal);
            }
        }
        m_Text += "\n";
    }

    const std::string& Text() const { return m_Text; }

    // Writes the text, making the folders on the way; throws when it cannot.
    void Save(const std::filesystem::path& path) const
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << m_Text;
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
    }

    static std::string Number(float value)
    {
        if (value == 0.0f)
            value = 0.0f; // no "-0"
        std::array<char, 32> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        return std::string(buffer.data(), result.ptr);
    }

private:
    std::string m_Text;
    int m_Positions = 0;
    int m_TexCoords = 0;
    int m_Normals = 0;
};
