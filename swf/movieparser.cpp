#include "swf/movieparser.h"

#include "swf/bitmaps.h"
#include "swf/bitreader.h"
#include "swf/button.h"
#include "swf/buttonactions.h"
#include "swf/controltags.h"
#include "swf/shapes.h"
#include "swf/sprite.h"
#include "swf/tagreader.h"
#include "swf/text.h"
#include "swf/video.h"

namespace swf {

// Sprite definitions inside sprite definitions, as deep as sprites are shown.
constexpr int kMaxDefinitionNesting = 32;

MovieParser::MovieParser(std::shared_ptr<Movie> movie, std::shared_ptr<Diagnostics> diag,
                         LoadLimits limits)
    : movie_(std::move(movie)),
      diag_(std::move(diag)),
      limits_(limits),
      soundBudget_(limits.maxSoundFrames),
      rootStream_(std::make_unique<StreamBuilder>(*diag_, soundBudget_)) {
    edges_.perShape = limits_.maxShapeEdges;
    edges_.left = limits_.maxMovieEdges;
}

MovieParser::~MovieParser() = default;

void MovieParser::problem(const std::string& kind, const std::string& text) {
    diag_->report(kind, text);
}

bool MovieParser::feed(std::span<const uint8_t> raw) {
    if (stage_ == Stage::Done) return false;
    if (stage_ == Stage::FileHeader) {
        raw_.insert(raw_.end(), raw.begin(), raw.end());
        std::string error;
        HeaderStatus st = parseFileHeader(raw_, movie_->file, &error);
        if (st == HeaderStatus::NeedMore) return true;
        if (st == HeaderStatus::Bad) {
            problem("signature", error);
            stop();
            return false;
        }
        decompressor_ = std::make_unique<Decompressor>(movie_->file, limits_.maxBodyBytes);
        stage_ = Stage::MovieHeader;
        std::vector<uint8_t> rest(raw_.begin() + static_cast<long>(movie_->file.size()),
                                  raw_.end());
        raw_.clear();
        raw_.shrink_to_fit();
        decompress(rest);
    } else {
        decompress(raw);
    }
    parseAvailable();
    return stage_ != Stage::Done;
}

void MovieParser::decompress(std::span<const uint8_t> in) {
    if (stage_ == Stage::Done || !decompressor_) return;
    // Drop what was parsed before the buffer grows, so memory follows the largest tag.
    if (pos_ > (1u << 20) && pos_ > body_.size() / 2) {
        body_.erase(body_.begin(), body_.begin() + static_cast<long>(pos_));
        pos_ = 0;
    }
    switch (decompressor_->feed(in, body_)) {
        case Decompressor::Status::Error:
            problem("decompress", decompressor_->error() + "; the rest of the file is ignored");
            decompressor_.reset();
            break;
        case Decompressor::Status::Limit:
            problem("limit-size", "the movie is larger than " +
                                      std::to_string(limits_.maxBodyBytes >> 20) +
                                      " MiB uncompressed; the rest is ignored");
            decompressor_.reset();
            break;
        default:
            break;
    }
}

void MovieParser::parseAvailable() {
    std::span<const uint8_t> avail(body_);
    if (stage_ == Stage::MovieHeader) {
        if (parseMovieHeader(avail.subspan(pos_), movie_->header) != HeaderStatus::Ok) return;
        pos_ += movie_->header.size;
        movie_->setHeaderReady();
        stage_ = Stage::Tags;
    }
    while (stage_ == Stage::Tags) {
        TagHeader th;
        if (readTagHeader(avail.subspan(pos_), th) != TagStatus::Ok) return;
        auto body = avail.subspan(pos_ + th.headerSize, static_cast<size_t>(th.length));
        pos_ += th.headerSize + static_cast<size_t>(th.length);
        handleTag(th.code, body);
    }
}

void MovieParser::endFrame(FrameDef& frame, TimelineDef& timeline) {
    if (timeline.framesLoaded() >= limits_.maxFrames) {
        problem("limit-frames", "a timeline has more than " + std::to_string(limits_.maxFrames) +
                                    " frames; the rest are ignored");
        frame = {};
        return;
    }
    timeline.appendFrame(std::move(frame));
    frame = {};
}

void MovieParser::handleTag(int code, std::span<const uint8_t> body) {
    movie_->countTag(code);
    TimelineDef& root = *movie_->root();
    switch (code) {
        case tag::End:
            sawEnd_ = true;
            stop();
            return;
        case tag::ShowFrame:
            endFrame(current_, root);
            return;
        case tag::SetBackgroundColor: {
            BitReader r(body);
            Rgba c = r.rgb();
            if (r.ok()) movie_->setBackground(c);
            return;
        }
        case tag::DefineSprite:
            if (auto sprite = parseSprite(body, 0)) movie_->dictionary().add(std::move(sprite));
            return;
        case tag::JPEGTables:
            jpegTables_.assign(body.begin(), body.end());
            return;
        case tag::ExportAssets: {
            BitReader r(body);
            uint16_t n = r.u16();
            for (uint16_t i = 0; i < n && r.ok(); ++i) {
                uint16_t id = r.u16();
                std::string name = r.cstring();
                if (r.ok()) movie_->addExport(name, id);
            }
            return;
        }
        default:
            break;
    }
    if (rootStream_->handle(code, body, current_, root)) return;
    if (handleControlTag(code, body, current_, root)) return;
    handleDefinition(code, body);
}

bool MovieParser::handleControlTag(int code, std::span<const uint8_t> body, FrameDef& frame,
                                   TimelineDef& timeline) {
    std::string error;
    bool isControl = code == tag::PlaceObject || code == tag::PlaceObject2 ||
                     code == tag::PlaceObject3 || code == tag::RemoveObject ||
                     code == tag::RemoveObject2 || code == tag::DoAction;
    if (code == tag::FrameLabel) {
        BitReader r(body);
        std::string label = r.cstring();
        if (r.ok()) timeline.addLabel(label, timeline.framesLoaded());
        return true;
    }
    if (!isControl && code != tag::DoInitAction) return false;
    if (controlTags_ >= limits_.maxControlTags) {
        problem("limit-tags", "more than " + std::to_string(limits_.maxControlTags) +
                                  " placements and actions; the rest are ignored");
        return true;
    }
    ++controlTags_;
    if (code == tag::DoAction || code == tag::DoInitAction) {
        bool init = code == tag::DoInitAction;
        BitReader r(body);
        uint16_t sprite = init ? r.u16() : 0;
        ActionCounts counts{};
        auto actions = scanActions(body.subspan(init ? std::min<size_t>(2, body.size()) : 0),
                                   movie_->file.version, &counts, &error);
        movie_->countActions(counts);
        if (!error.empty()) problem("bad-" + tagName(code), tagName(code) + ": " + error);
        if (init)
            frame.tags.emplace_back(InitAction{sprite, std::move(actions)});
        else
            frame.tags.emplace_back(std::move(actions));
    } else if (code == tag::RemoveObject || code == tag::RemoveObject2) {
        RemoveObject rm;
        if (parseRemoveObject(code, body, rm, &error))
            frame.tags.emplace_back(rm);
        else
            problem("bad-" + tagName(code), error);
    } else {
        PlaceObject po;
        ActionCounts counts{};
        if (parsePlaceObject(code, body, po, &error, movie_->file.version, &counts)) {
            // Only clip actions count; most placements have none, and movies place a lot.
            if (po.clipActions) movie_->countActions(counts);
            frame.tags.emplace_back(std::move(po));
        } else
            problem("bad-" + tagName(code), error);
    }
    return true;
}

void MovieParser::handleDefinition(int code, std::span<const uint8_t> body) {
    ParseEnv env;
    env.swfVersion = movie_->file.version;
    env.jpegTables = jpegTables_;
    env.dict = &movie_->dictionary();
    env.edges = &edges_;
    ParseResult result;
    switch (code) {
        case tag::DefineShape:
        case tag::DefineShape2:
        case tag::DefineShape3:
        case tag::DefineShape4:
        case tag::DefineMorphShape:
        case tag::DefineMorphShape2:
            result = parseShapeTag(code, body, env);
            break;
        case tag::DefineBits:
        case tag::DefineBitsJPEG2:
        case tag::DefineBitsJPEG3:
        case tag::DefineBitsJPEG4:
        case tag::DefineBitsLossless:
        case tag::DefineBitsLossless2:
            result = parseBitmapTag(code, body, env);
            break;
        case tag::DefineFont:
        case tag::DefineFont2:
        case tag::DefineFont3:
        case 91:  // DefineFont4
            result = parseFontTag(code, body, env);
            break;
        case tag::DefineText:
        case tag::DefineText2:
        case tag::DefineEditText:
            result = parseTextTag(code, body, env);
            break;
        case tag::DefineFontInfo:
        case tag::DefineFontInfo2: {
            std::string error;
            if (!applyFontInfo(code, body, movie_->dictionary(), &error))
                problem("bad-" + tagName(code), tagName(code) + ": " + error);
            return;
        }
        case 7:
        case 34: {
            ActionCounts counts{};
            buttonActions(code, body, movie_->file.version, &counts);
            movie_->countActions(counts);
            result = parseButtonTag(code, body);
            break;
        }
        case 23:
        case 78: {
            std::string error;
            bool applied = code == 23 ? applyButtonCxform(body, movie_->dictionary(), &error)
                                      : applyScalingGrid(body, movie_->dictionary(), &error);
            if (!applied) problem("bad-" + tagName(code), tagName(code) + ": " + error);
            return;
        }
        case soundtag::DefineSound:
            result = parseSoundTag(body, soundBudget_, *diag_);
            break;
        case 60:
            result = parseVideoStream(body, diag_);
            break;
        case 61: {
            std::string error;
            if (!applyVideoFrame(body, movie_->dictionary(), &error))
                problem("bad-VideoFrame", "VideoFrame: " + error);
            return;
        }
        case 87: {
            // Binary data: its id is known, so placing it is not a fault, but it is not drawn.
            BitReader r(body);
            uint16_t id = r.u16();
            if (r.ok()) movie_->addForeignId(id);
            return;
        }
        default:
            return;  // counted; the summary at the end names what was not supported
    }
    if (edges_.spent)
        problem("limit-edges", "shapes with more than " + std::to_string(edges_.perShape) +
                                   " edges, or more than " + std::to_string(limits_.maxMovieEdges) +
                                   " in all: the edges beyond are not drawn");
    if (result.character) {
        movie_->dictionary().add(std::move(result.character));
    } else {
        BitReader r(body);
        uint16_t id = r.u16();
        problem("bad-" + tagName(code),
                tagName(code) + (r.ok() ? " " + std::to_string(id) : std::string()) + ": " +
                    (result.error.empty() ? "not readable" : result.error));
    }
}

std::shared_ptr<Sprite> MovieParser::parseSprite(std::span<const uint8_t> body, int depth) {
    BitReader r(body);
    uint16_t id = r.u16();
    uint16_t declaredFrames = r.u16();
    if (!r.ok()) {
        problem("bad-DefineSprite", "DefineSprite is cut short");
        return nullptr;
    }
    auto timeline = std::make_shared<TimelineDef>();
    FrameDef frame;
    StreamBuilder sound(*diag_, soundBudget_);
    std::span<const uint8_t> rest = body.subspan(r.pos());
    size_t pos = 0;
    bool ended = false;
    while (pos < rest.size()) {
        TagHeader th;
        if (readTagHeader(rest.subspan(pos), th) != TagStatus::Ok) {
            problem("bad-DefineSprite", "DefineSprite " + std::to_string(id) +
                                            ": a tag runs past the end of the sprite");
            break;
        }
        auto tagBody = rest.subspan(pos + th.headerSize, static_cast<size_t>(th.length));
        pos += th.headerSize + static_cast<size_t>(th.length);
        movie_->countTag(th.code);
        if (th.code == tag::End) {
            ended = true;
            break;
        }
        if (th.code == tag::ShowFrame) {
            endFrame(frame, *timeline);
        } else if (th.code == tag::DefineSprite) {
            // Real files define sprites inside sprites; they go into the one dictionary.
            if (depth >= kMaxDefinitionNesting) {
                problem("nested-sprite", "sprite definitions are nested deeper than " +
                                             std::to_string(kMaxDefinitionNesting) +
                                             " levels; ignored");
            } else if (auto inner = parseSprite(tagBody, depth + 1)) {
                movie_->dictionary().add(std::move(inner));
            }
        } else if (sound.handle(th.code, tagBody, frame, *timeline)) {
        } else if (th.code == 61) {
            handleDefinition(th.code, tagBody);  // a frame of a video stream
        } else if (!handleControlTag(th.code, tagBody, frame, *timeline)) {
            // Other tags of a sprite's timeline: counted, not acted on.
        }
    }
    sound.finish();
    // A last frame without its ShowFrame still shows what it placed.
    if (!frame.tags.empty() && (!ended || timeline->framesLoaded() < declaredFrames))
        endFrame(frame, *timeline);
    if (timeline->framesLoaded() == 0) timeline->appendFrame({});
    timeline->markComplete();
    return std::make_shared<Sprite>(id, std::move(timeline));
}

void MovieParser::finish() {
    if (stage_ == Stage::FileHeader) {
        if (!raw_.empty() || !diag_->reported("signature"))
            problem("signature",
                    raw_.empty() ? "the file is empty" : "the file is too short to be a movie");
        stop();
    }
    if (!movie_->headerReady()) {
        if (!diag_->reported("signature")) problem("truncated", "the file ends inside its header");
        movie_->root()->markComplete();
        movie_->setState(Movie::State::Failed);
        return;
    }
    if (!sawEnd_) {
        if (!current_.tags.empty()) endFrame(current_, *movie_->root());
        if (pos_ < body_.size())
            problem("truncated",
                    "the file is cut short inside a tag; the frames before it are shown");
        else if (!diag_->reported("decompress") && !diag_->reported("limit-size"))
            problem("truncated", "the file ends without its End tag");
    }
    rootStream_->finish();
    std::map<int, int> counts = movie_->tagCounts();
    std::string skipped;
    for (auto [code, n] : counts) {
        if (isSupportedTag(code) || isInertTag(code)) continue;
        skipped += (skipped.empty() ? "" : ", ") + tagName(code) + " (" + std::to_string(n) + ")";
    }
    if (!skipped.empty())
        problem("unsupported", "skipped tags the engine does not play: " + skipped);
    stop();
    movie_->root()->markComplete();
    movie_->setState(Movie::State::Done);
}

std::shared_ptr<Movie> parseMovie(std::span<const uint8_t> file, std::shared_ptr<Diagnostics> diag,
                                  LoadLimits limits) {
    auto movie = std::make_shared<Movie>();
    MovieParser parser(movie, std::move(diag), limits);
    parser.feed(file);
    parser.finish();
    movie->setProgress(file.size(), file.size());
    return movie;
}

}  // namespace swf
