#include "Engine/editor/RowProbe.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <imgui_internal.h>

namespace EditorUI {

namespace {

RowProbe* s_Probe = nullptr;

// Fields are tab-separated; a tab or line break inside a text would split it.
std::string Field(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

void WriteRect(std::ofstream& out, const ImVec2& min, const ImVec2& max)
{
    out << '\t' << min.x << '\t' << min.y << '\t' << max.x << '\t' << max.y;
}

// The rows of each frame written to a file, for a test that drives the real
// program with real input (RowFileVariable names the file). The file is
// written anew, whole, when the next frame's first row arrives, so a reader
// always finds one whole frame: its number, where the interface sees the
// pointer and every row with its parts.
class RowFile : public RowProbe {
public:
    explicit RowFile(std::string path) : m_Path(std::move(path)) {}

    void Record(ProbedRow row) override
    {
        const int frame = ImGui::GetFrameCount();
        if (frame != m_Frame) {
            Write();
            m_Frame = frame;
            m_Rows.clear();
        }
        m_Rows.push_back(std::move(row));
    }

private:
    void Write() const
    {
        if (m_Frame < 0)
            return;
        const std::string temporary = m_Path + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << "frame\t" << m_Frame << '\n';
            // Where the interface sees the pointer: nowhere while the game
            // holds the cursor.
            const ImGuiIO& io = ImGui::GetIO();
            if (ImGui::IsMousePosValid())
                out << "mouse\t" << io.MousePos.x << '\t' << io.MousePos.y << '\n';
            for (const ProbedRow& row : m_Rows) {
                out << "row\t" << static_cast<int>(row.Kind) << '\t' << Field(row.Window) << '\t' << Field(row.Label)
                    << '\t' << Field(row.Value);
                WriteRect(out, row.Min, row.Max);
                out << '\n';
                for (const ProbedPart& part : row.Parts) {
                    out << "part\t" << Field(part.Text);
                    WriteRect(out, part.Min, part.Max);
                    out << '\n';
                }
            }
        }
        std::rename(temporary.c_str(), m_Path.c_str());
    }

    std::string m_Path;
    int m_Frame = -1;
    std::vector<ProbedRow> m_Rows;
};

// The file probe, made once when the environment asks for it.
RowProbe* FileProbe()
{
    static RowFile* const probe = [] {
        const char* path = std::getenv(RowFileVariable);
        return path && *path ? new RowFile(path) : nullptr;
    }();
    return probe;
}

} // namespace

void SetRowProbe(RowProbe* probe)
{
    s_Probe = probe;
}

RowProbe* GetRowProbe()
{
    return s_Probe ? s_Probe : FileProbe();
}

ProbedPart LastItem(std::string text)
{
    return {std::move(text), ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

void Record(RowKind kind, const std::string& label, std::string value, const ProbedPart& item,
            std::vector<ProbedPart> parts)
{
    RowProbe* probe = GetRowProbe();
    if (!probe)
        return;
    ProbedRow row;
    row.Kind = kind;
    // A region inside a window (ImGui's child window) is part of that window.
    row.Window = ImGui::GetCurrentWindowRead()->RootWindow->Name;
    row.Label = label;
    row.Value = std::move(value);
    row.Min = item.Min;
    row.Max = item.Max;
    row.Parts = std::move(parts);
    probe->Record(std::move(row));
}

void RecordLastItem(RowKind kind, const std::string& label, const std::string& value)
{
    if (GetRowProbe())
        Record(kind, label, value, LastItem(""));
}

} // namespace EditorUI
