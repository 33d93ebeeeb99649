#ifndef GV_SAMPLE_MUSIC_API_H
#define GV_SAMPLE_MUSIC_API_H
/* The functions the sample-and-module music library exports, looked up by name by the
   engine's sound manager (decoding sounds it cannot read itself) and by its second music
   interface. Samples load from WAV and Ogg Vorbis files on the disk (MP3 is not
   supported: such a load answers null); modules play through libopenmpt. Everything is
   mixed into the program's output once the library is attached (GvAudioAttach).

   Sample data is kept the way WAV files keep it: 8-bit samples unsigned, 16-bit samples
   signed little-endian, channels interleaved. Modes: GV_SAMPLE_8BITS (else 16 bits),
   GV_SAMPLE_MONO (else stereo), GV_SAMPLE_LOOP_OFF / GV_SAMPLE_LOOP_NORMAL. Volumes run
   from 0 to 100 (full; larger values play at full volume). A sample's loop points are
   given as the first looped frame and the number of looped frames. Channels are numbered
   by the caller (0 and up); GV_FREE_CHANNEL picks an unused number. Until FSOUND_Init
   every call other than the set-up calls fails. The stream functions exist so that every
   looked-up name exists and answer failure. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GvSample GvSample;
typedef struct GvModule GvModule;
typedef struct GvStream GvStream;

enum {
  GV_SAMPLE_LOOP_OFF = 0x01,
  GV_SAMPLE_LOOP_NORMAL = 0x02,
  GV_SAMPLE_8BITS = 0x08,
  GV_SAMPLE_16BITS = 0x10,
  GV_SAMPLE_MONO = 0x20,
  GV_SAMPLE_STEREO = 0x40
};

enum { GV_FREE_CHANNEL = -1 };
enum { GV_MODULE_LOOPING = 2 }; /* FMUSIC_SetLooping: 2 loops, any other value plays once */

typedef int (*GvSetIntFunction)(int value);
typedef int (*GvSetWindowFunction)(void* window);
typedef int (*GvSoundInitFunction)(int mixRate, int maxChannels, unsigned flags);
typedef void (*GvSoundCloseFunction)(void);
typedef GvSample* (*GvSampleLoadFunction)(int index, const char* name, unsigned mode, int memoryLength);
typedef GvSample* (*GvSampleAllocFunction)(int index, int length, unsigned mode, int defaultFreq,
                                           int defaultVolume, int defaultPan, int defaultPriority);
typedef void (*GvSampleFreeFunction)(GvSample* sample);
typedef int (*GvSampleLockFunction)(GvSample* sample, int offset, int length, void** first, void** second,
                                    unsigned* firstLength, unsigned* secondLength);
typedef int (*GvSampleUnlockFunction)(GvSample* sample, void* first, void* second, unsigned firstLength,
                                      unsigned secondLength);
typedef int (*GvSampleSetLoopPointsFunction)(GvSample* sample, int loopStart, int loopLength);
typedef unsigned (*GvSampleGetLengthFunction)(GvSample* sample);
typedef int (*GvSampleGetDefaultsFunction)(GvSample* sample, int* freq, int* volume, int* pan, int* priority);
typedef unsigned (*GvSampleGetModeFunction)(GvSample* sample);
typedef int (*GvPlaySoundFunction)(int channel, GvSample* sample);
typedef int (*GvChannelFunction)(int channel);
typedef int (*GvChannelIntFunction)(int channel, int value);
typedef int (*GvChannelUnsignedFunction)(int channel, unsigned value);
typedef GvStream* (*GvStreamOpenFileFunction)(const char* name, unsigned mode, int memoryLength);
typedef int (*GvStreamCloseFunction)(GvStream* stream);
typedef int (*GvStreamPlayFunction)(int channel, GvStream* stream);
typedef GvModule* (*GvModuleLoadFunction)(const char* name);
typedef int (*GvModuleFunction)(GvModule* module);
typedef int (*GvModuleIntFunction)(GvModule* module, int value);

#ifdef __cplusplus
}
#endif

#endif
