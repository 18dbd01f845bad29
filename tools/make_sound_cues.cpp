// Writes the eight built-in sound cues as .wav files into the directory named
// on the command line; run by the build before the cues are compiled in.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "assets/wav_format.h"
#include "shell/sound_cues.h"
#include "tools/sound_synthesis.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound_cues <output directory>\n");
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "make_sound_cues: cannot create %s: %s\n", directory.c_str(),
                     error.message().c_str());
        return 1;
    }
    for (SoundCue cue : all_sound_cues) {
        const auto samples = synthesize_cue(cue);
        const auto file = encode_wav_pcm16_mono(samples, cue_sample_rate);
        const auto path = directory / cue_file_name(cue);
        // Written aside and renamed into place: a parallel build may run the
        // generator twice while the resource compiler already reads the files.
        auto partial = path;
        partial += ".partial." + std::to_string(std::random_device{}());
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
            if (!out) {
                std::fprintf(stderr, "make_sound_cues: cannot write %s\n", partial.c_str());
                return 1;
            }
        }
        std::filesystem::rename(partial, path, error);
        if (error) {
            std::fprintf(stderr, "make_sound_cues: cannot write %s: %s\n", path.c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    return 0;
}
