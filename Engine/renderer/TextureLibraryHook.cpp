#include "Engine/renderer/TextureLibraryHook.h"

namespace Engine {

namespace {

// Constant-initialised, so a connection made during static initialisation of
// another file is never overwritten by this file's own initialisation.
constinit TextureLibraryHook::AddFunction s_Add = nullptr;
constinit TextureLibraryHook::RemoveFunction s_Remove = nullptr;

} // namespace

void TextureLibraryHook::Connect(AddFunction add, RemoveFunction remove)
{
    s_Add = add;
    s_Remove = remove;
}

void TextureLibraryHook::Add(const std::shared_ptr<OpenGL::GlTexture2D>& texture)
{
    if (s_Add)
        s_Add(texture);
}

void TextureLibraryHook::Remove(const std::string& name)
{
    if (s_Remove)
        s_Remove(name);
}

} // namespace Engine
