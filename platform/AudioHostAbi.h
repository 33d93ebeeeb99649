#ifndef GV_PLATFORM_AUDIO_HOST_ABI_H
#define GV_PLATFORM_AUDIO_HOST_ABI_H
/* The plain C boundary between the program's audio output and the music libraries loaded at
   run time. A library adds one mix function to the output; the output calls it from its
   mixing thread to add the library's samples to the frame being built, so music and sound
   effects come out of one stream. This header is included by C++ on both sides, so it holds
   only C types. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Adds `frames` interleaved stereo frames (signed 16-bit scale, not yet clipped) to
   `accumulator`. Runs on the mixing thread with the output's lock held. */
typedef void (*GvAudioMixFunction)(void* user, int32_t* accumulator, int frames);

#define GV_AUDIO_HOST_VERSION 1u

/* The largest sound or music file that either side reads into memory; a larger one is
   refused. */
#define GV_MAX_SOUND_FILE_BYTES (16LL * 1024 * 1024)

struct GvAudioHost {
  uint32_t version;    /* GV_AUDIO_HOST_VERSION */
  uint32_t sampleRate; /* frames per second of the mix */
  uint32_t channels;   /* always 2 */
  void* context;
  /* Returns a source id above 0, or 0 when the source cannot be added. */
  int (*addSource)(void* context, GvAudioMixFunction mix, void* user);
  /* Removes a source; when it returns, the mix function is not running and will not run. */
  void (*removeSource)(void* context, int id);
};

/* Exported by each music library under these names. Attach connects the library to an
   output (a library never attached plays into nothing); Detach disconnects it and must
   come before the library is unloaded. */
#define GV_AUDIO_ATTACH_NAME "GvAudioAttach"
#define GV_AUDIO_DETACH_NAME "GvAudioDetach"
typedef int (*GvAudioAttachFunction)(const struct GvAudioHost* host);
typedef void (*GvAudioDetachFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
