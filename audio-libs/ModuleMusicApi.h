#ifndef GV_MODULE_MUSIC_API_H
#define GV_MODULE_MUSIC_API_H
/* The functions the module-and-stream music library exports, looked up by name by the
   engine's music interface. Tracker modules play through libopenmpt, streams (Ogg Vorbis,
   WAV) through the integer Vorbis decoder; all of it is mixed into the program's output
   once the library is attached (GvAudioAttach, platform/AudioHostAbi.h).

   Handles name channels: a module or a stream. Volumes run from 0 to 100 (full); a
   frequency of -1, a volume of -1 and a pan of -101 leave the value as it is. Stream
   positions are byte offsets into the decoded 16-bit samples; a module position with bit
   0x80000000 set names a pattern order (low 16 bits) and row (bits 16 to 30), any other
   module position is a byte offset into the mixed 44100 Hz 16-bit stereo output.
   Functions answering 0 or -1 on failure set the error code read by BASS_ErrorGetCode.
   Names present only so that every looked-up name exists answer GV_ERROR_NOT_AVAILABLE. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t GvMusicHandle;

enum {
  GV_CONFIG_BUFFER = 0,        /* accepted and kept; the mix runs at the host's pace */
  GV_CONFIG_STREAM_VOLUME = 5, /* global volume of streams, 0..100 */
  GV_CONFIG_MODULE_VOLUME = 6  /* global volume of modules, 0..100 */
};

enum { GV_FLAG_LOOP = 4 };

enum { GV_ACTIVE_STOPPED = 0, GV_ACTIVE_PLAYING = 1, GV_ACTIVE_PAUSED = 3 };

enum { GV_ATTRIBUTE_AMPLIFY = 0 }; /* 0..100, 50 plays a module as written */

enum {
  GV_OK = 0,
  GV_ERROR_FILE = 2,
  GV_ERROR_HANDLE = 5,
  GV_ERROR_NOT_STARTED = 8,
  GV_ERROR_ALREADY = 14,
  GV_ERROR_PARAMETER = 20,
  GV_ERROR_NOT_PLAYING = 24,
  GV_ERROR_NOT_AVAILABLE = 37,
  GV_ERROR_FORMAT = 41
};

typedef int (*GvInitFunction)(int device, uint32_t freq, uint32_t flags, void* window, const void* classId);
typedef int (*GvInitOlderFunction)(int device, uint32_t freq, uint32_t flags, void* window);
typedef int (*GvVoidFunction)(void);
typedef int (*GvSetConfigFunction)(uint32_t option, uint32_t value);
typedef uint32_t (*GvGetConfigFunction)(uint32_t option);
typedef int (*GvSetGlobalVolumesFunction)(int modules, int samples, int streams);
typedef GvMusicHandle (*GvMusicLoadFunction)(int memory, const void* file, uint64_t offset, uint32_t length,
                                             uint32_t flags, uint32_t freq);
typedef GvMusicHandle (*GvMusicLoadOlderFunction)(int memory, const void* file, uint64_t offset,
                                                  uint32_t length, uint32_t flags);
typedef int (*GvHandleFunction)(GvMusicHandle handle);
typedef int (*GvMusicSetAttributeFunction)(GvMusicHandle handle, uint32_t attribute, uint32_t value);
typedef GvMusicHandle (*GvStreamCreateFileFunction)(int memory, const void* file, uint64_t offset,
                                                    uint64_t length, uint32_t flags);
typedef int (*GvChannelPlayFunction)(GvMusicHandle handle, int restart);
typedef int (*GvChannelSetAttributesFunction)(GvMusicHandle handle, int freq, int volume, int pan);
typedef int (*GvChannelSetPositionFunction)(GvMusicHandle handle, uint64_t position);
typedef int (*GvChannelSetFlagsFunction)(GvMusicHandle handle, uint32_t flags);
typedef uint32_t (*GvChannelIsActiveFunction)(GvMusicHandle handle);

#ifdef __cplusplus
}
#endif

#endif
