#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "swf/container.h"
#include "swf/diagnostics.h"
#include "swf/movie.h"
#include "swf/soundtags.h"
#include "swf/shaperecords.h"

namespace swf {

class Sprite;

// Bounds that keep a hostile file from exhausting memory or time.
struct LoadLimits {
    uint64_t maxBodyBytes = 256ull << 20;  // uncompressed movie body
    size_t maxControlTags = 4'000'000;     // placements, removals and action blocks in all
    int maxFrames = 65535;                 // per timeline
    size_t maxShapeEdges = EdgeBudget::kPerShape;
    size_t maxMovieEdges = EdgeBudget::kPerMovie;  // all shapes, morph shapes and glyphs
    int64_t maxSoundFrames = (256ll << 20) / 4;   // decoded sound in all, 44.1 kHz stereo
};

// Turns the bytes of a movie file, fed in order and in chunks of any size, into a Movie:
// decompresses, reads the header, then each tag as soon as all of it is there. Frames are
// appended to the movie's root timeline one by one, so they can be played while the rest
// still loads. Problems go to the diagnostics once per kind; parsing never throws.
class MovieParser {
  public:
    MovieParser(std::shared_ptr<Movie> movie, std::shared_ptr<Diagnostics> diag,
                LoadLimits limits = {});
    ~MovieParser();

    // Returns false once the parser wants no more bytes (End tag, bad data or a limit).
    bool feed(std::span<const uint8_t> raw);
    // The file has ended: reports what was cut short and completes the movie (Done when a
    // header was read, Failed otherwise).
    void finish();

  private:
    enum class Stage { FileHeader, MovieHeader, Tags, Done };

    void decompress(std::span<const uint8_t> in);
    void parseAvailable();
    void handleTag(int code, std::span<const uint8_t> body);
    bool handleControlTag(int code, std::span<const uint8_t> body, FrameDef& frame,
                          TimelineDef& timeline);
    void handleDefinition(int code, std::span<const uint8_t> body);
    // `depth`: how many sprite definitions enclose this one.
    std::shared_ptr<Sprite> parseSprite(std::span<const uint8_t> body, int depth);
    void endFrame(FrameDef& frame, TimelineDef& timeline);
    void problem(const std::string& kind, const std::string& text);
    void stop() { stage_ = Stage::Done; }

    std::shared_ptr<Movie> movie_;
    std::shared_ptr<Diagnostics> diag_;
    LoadLimits limits_;
    EdgeBudget edges_;
    Stage stage_ = Stage::FileHeader;
    bool sawEnd_ = false;
    std::vector<uint8_t> raw_;  // file bytes until the file header is complete
    std::unique_ptr<Decompressor> decompressor_;
    std::vector<uint8_t> body_;  // uncompressed body not yet parsed, from pos_
    size_t pos_ = 0;
    FrameDef current_;  // the root frame being read
    size_t controlTags_ = 0;
    std::vector<uint8_t> jpegTables_;
    SoundBudget soundBudget_;
    std::unique_ptr<StreamBuilder> rootStream_;
};

// Parses a whole movie held in memory (tests, tools, fuzzing).
std::shared_ptr<Movie> parseMovie(std::span<const uint8_t> file, std::shared_ptr<Diagnostics> diag,
                                  LoadLimits limits = {});

}  // namespace swf
