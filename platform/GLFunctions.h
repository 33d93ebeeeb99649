/*
 * Keeps one list of OpenGL functions and expands it wherever something is needed for each of them:
 * here to declare a pointer member per entry, and in Load to look each one up by name. Because
 * both come from the same list, a declared member cannot be left out of the loading. The pointers
 * start null, so Load has to succeed before anything is called through the table. After that a
 * call reads like the plain OpenGL one with a dot after the gl, as in gl.BindTexture.
 */
#pragma once
// The OpenGL entry points the 3-D device uses, fetched through the context's own loader so that
// the program links no OpenGL library. Only the device's sources include this header.
#include <GL/glcorearb.h>

namespace platform {

// X is a macro supplied by the user of the list and takes a pointer type from glcorearb.h and the
// function's name without its gl prefix. The name serves twice, as the member and, with gl put
// before it, as the string handed to the loader: X(PFNGLENABLEPROC, Enable) gives a member Enable
// that is looked up as "glEnable". Every entry is required, so adding a function the context's
// loader returns null for makes the whole Load fail, even if nothing ever calls it. The order
// decides which absent function is reported first. Each line but the last needs its trailing
// backslash.
#define GV_GL_FUNCTIONS(X)                                             \
  X(PFNGLGETERRORPROC, GetError)                                       \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                 \
  X(PFNGLGETSTRINGPROC, GetString)                                     \
  X(PFNGLENABLEPROC, Enable)                                           \
  X(PFNGLDISABLEPROC, Disable)                                         \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                     \
  X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)             \
  X(PFNGLCULLFACEPROC, CullFace)                                       \
  X(PFNGLFRONTFACEPROC, FrontFace)                                     \
  X(PFNGLPOLYGONMODEPROC, PolygonMode)                                 \
  X(PFNGLVIEWPORTPROC, Viewport)                                       \
  X(PFNGLSCISSORPROC, Scissor)                                         \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                   \
  X(PFNGLCLEARPROC, Clear)                                             \
  X(PFNGLCOLORMASKPROC, ColorMask)                                     \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                 \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                           \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                 \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                   \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                             \
  X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                 \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                             \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                             \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                 \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                   \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                         \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                   \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                         \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)               \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)           \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                         \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                   \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                             \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                   \
  X(PFNGLBUFFERDATAPROC, BufferData)                                   \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                             \
  X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                           \
  X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                 \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                         \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                   \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)         \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                 \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                           \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                   \
  X(PFNGLCREATESHADERPROC, CreateShader)                               \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                               \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                             \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                 \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                       \
  X(PFNGLDELETESHADERPROC, DeleteShader)                               \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                             \
  X(PFNGLATTACHSHADERPROC, AttachShader)                               \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                   \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                 \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                               \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                     \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                   \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                     \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                     \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                     \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                     \
  X(PFNGLUNIFORM2IPROC, Uniform2i)                                     \
  X(PFNGLUNIFORM4IPROC, Uniform4i)                                     \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                       \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                                 \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                           \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                                 \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                     \
  X(PFNGLFLUSHPROC, Flush)                                             \
  X(PFNGLFINISHPROC, Finish)                                           \
  X(PFNGLFENCESYNCPROC, FenceSync)                                     \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                           \
  X(PFNGLDELETESYNCPROC, DeleteSync)                                   \
  X(PFNGLISSYNCPROC, IsSync)

// Holds only pointers and owns nothing: a copy calls the same functions, and destroying the table
// releases nothing in OpenGL. A call acts on whatever context is current on the calling thread,
// which is why the textures and buffers make their context current before they use it. When a
// first Load fails, the members ahead of the missing one are already set and the rest are null, so
// the table is not fit for use as a whole. The name reported through missing is a string literal,
// which the caller must not free, and missing itself may be null.
struct GLFunctions {
// The semicolon belongs to the macro because the list puts nothing between its entries:
// X(PFNGLFLUSHPROC, Flush) becomes PFNGLFLUSHPROC Flush = nullptr; and the next member follows
// directly. Without the null initialiser, a table declared as a local variable would hold
// indeterminate addresses until Load reached them.
#define GV_GL_DECLARE(type, name) type name = nullptr;
  GV_GL_FUNCTIONS(GV_GL_DECLARE)
#undef GV_GL_DECLARE

  // Fetches every entry point through the loader; false (naming the first one missing in
  // missing) when any is absent.
  bool Load(void* (*loader)(const char* name), const char** missing);
};

}  // namespace platform
