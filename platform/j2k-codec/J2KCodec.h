#pragma once
// The JPEG 2000 codec library's interface, as the image reader looks it up by name.
// The library ("j2k-codec.so", beside the program) is our own, over OpenJPEG.
#include <cstdint>

extern "C" {

// Stream callbacks handed to J2K_OpenCustom, in this order.
struct J2K_Callbacks {
  // Moves to offset from the start of the data; 0 on success.
  int (*seek)(void* data, int offset);
  // Reads up to size bytes; returns the bytes read.
  int (*read)(void* buffer, int size, void* data);
  void (*close)(void* data);
};

using J2K_getVersion_t = int (*)();
using J2K_OpenCustom_t = void* (*)(void* data, J2K_Callbacks* callbacks);
using J2K_OpenFile_t = void* (*)(const char* fileName);
using J2K_Close_t = void (*)(void* handle);
// 0 on success.
using J2K_GetInfo_t = int (*)(void* handle, int* width, int* height, int* components);
using J2K_GetResolutionDimensions_t = int (*)(void* handle, int level, int* width, int* height);
// Decodes into *buffer (*size bytes, rows of *pitch bytes). Options "bpp=4" ask for 32-bit
// pixels 0xAARRGGBB, "rl=N" for resolution level N. 0 on success.
using J2K_Decode_t = int (*)(void* handle, unsigned char** buffer, int* size, const char* options, int* pitch);
using J2K_getLastError_t = int (*)();
using J2K_getErrorStr_t = const char* (*)(int error);

}  // extern "C"

// The library's file name and the lowest version the reader accepts.
constexpr const char* kJ2KLibraryName = "j2k-codec.so";
constexpr int kJ2KMinVersion = 0x120000;
