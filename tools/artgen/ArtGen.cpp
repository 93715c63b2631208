/*
 * Draws the pictures, sprite sheets and skeleton atlas pages that a resource folder names but does
 * not hold, and reports the outcome as counts and text lines. After checking the folder, run()
 * hands options and result to a Generator, whose scan fills a catalogue of what is wanted. Frames
 * without a home are then given a sheet, and atlas pages, sheets and single pictures are painted
 * in that order. The steps share the catalogue and a set of paths already made, which keeps a
 * later step from making the same file twice. A dry run takes the same path and stops just before
 * the disk is touched.
 */
#include "artgen/ArtGen.h"

#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "artgen/Catalog.h"
#include "artgen/Draw.h"
#include "artgen/Look.h"
#include "artgen/Paint.h"
#include "artgen/Plist.h"
#include "artgen/Scan.h"
#include "stage/base/Ref.h"
#include "stage/render/Image.h"

namespace artgen {

namespace fs = std::filesystem;

bool forced(const Options& options, const std::string& path) {
    for (const std::string& p : options.force)
        if (fnmatch(p.c_str(), path.c_str(), 0) == 0) return true;
    return false;
}

namespace {

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Does one pass over one resource folder. It keeps references to the options and the result, so
// both must outlive it.
class Generator {
public:
    Generator(const Options& o, Result& r) : opt_(o), res_(r) {}

    // Frames must be assigned before the sheets are drawn, because that step adds frames and whole
    // sheets to the catalogue. Notes are reported last and once each, in the order they first came
    // up.
    void run() {
        std::vector<std::string> problems;
        scanResources(opt_.resDir, opt_.sourceDirs, cat_, problems);
        for (const std::string& p : problems) res_.lines.push_back("problem: " + p);
        assignFrames();
        pages();
        sheets();
        pictures();
        std::set<std::string> seen;
        for (const std::string& n : cat_.notes)
            if (seen.insert(n).second) res_.lines.push_back("note: " + n);
    }

private:
    // A path that cannot be examined counts as missing instead of throwing, and so does a folder
    // of that name.
    bool exists(const std::string& rel) const {
        std::error_code ec;
        return fs::is_regular_file(fs::path(opt_.resDir) / rel, ec);
    }

    // Whether a file should be (re)made, counting the ones left alone.
    bool wanted(const std::string& rel) {
        // Comes before the disk check so that a path made in this run is refused even when a
        // pattern forces it, and is not counted as present. In a dry run this set is the only
        // trace of what was made.
        if (made_.count(rel)) return false;
        if (exists(rel) && !forced(opt_, rel)) {
            // The count goes up with each call, so ask once per path.
            ++res_.present;
            return false;
        }
        return true;
    }

    void skip(const std::string& line) {
        ++res_.skipped;
        res_.lines.push_back("skip " + line);
    }

    // Reports success in a dry run too, so that callers go on to whatever depends on the picture,
    // such as a sheet's description.
    bool writePng(const Canvas& canvas, const std::string& rel, const std::string& what) {
        // Recorded before the outcome is known: a path that fails to write is not tried again by a
        // later step.
        made_.insert(rel);
        const std::string verb = opt_.dryRun ? "would write " : "wrote ";
        if (opt_.dryRun) {
            ++res_.written;
            res_.lines.push_back(verb + rel + " " + what);
            return true;
        }
        // Owned here: no frame loop drains the autorelease pool in this tool.
        auto img = stage::RefPtr<stage::Image>::adopt(new stage::Image());
        const fs::path full = fs::path(opt_.resDir) / rel;
        std::error_code ec;
        // The error is not looked at here; if the folder is missing, the save below fails and is
        // reported.
        fs::create_directories(full.parent_path(), ec);
        if (!img || !canvas.toImage(*img) || !img->saveToPNG(full.string(), img->hasAlpha())) {
            ++res_.failed;
            res_.lines.push_back("problem: could not write " + rel);
            return false;
        }
        ++res_.written;
        res_.bytes += fs::file_size(full, ec);
        res_.lines.push_back(verb + rel + " " + what);
        return true;
    }

    bool writeText(const std::string& text, const std::string& rel, const std::string& what) {
        made_.insert(rel);
        if (opt_.dryRun) {
            ++res_.written;
            res_.lines.push_back("would write " + rel + " " + what);
            return true;
        }
        const fs::path full = fs::path(opt_.resDir) / rel;
        std::error_code ec;
        fs::create_directories(full.parent_path(), ec);
        // The text goes to a neighbouring file that is then renamed over the target, so the real
        // name does not refer to a half-written description. Being in the same folder keeps the
        // rename within one file system.
        const fs::path tmp = full.string() + ".tmp";
        {
            // The inner scope closes the stream, and so flushes it, before the rename.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out) {
                ++res_.failed;
                res_.lines.push_back("problem: could not write " + rel);
                return false;
            }
        }
        fs::rename(tmp, full, ec);
        if (ec) {
            ++res_.failed;
            res_.lines.push_back("problem: could not write " + rel + ": " + ec.message());
            return false;
        }
        ++res_.written;
        res_.bytes += fs::file_size(full, ec);
        res_.lines.push_back("wrote " + rel + " " + what);
        return true;
    }

    // A frame or region drawn by its name alone.
    static void paintNamed(Canvas& c, const std::string& name, const std::string& role, bool tinted, int index,
                           const std::string& palette, bool plainHead) {
        PictureWant pw;
        pw.path = name;
        // A single made-up use, with the canvas size as the size shown, lets classify() judge a
        // frame or region the way it judges a loose picture.
        pw.uses.push_back(Use{"", name, role, static_cast<float>(c.width()), static_cast<float>(c.height()), tinted});
        Look look = classify(pw);
        // Body and face regions take number and palette from their atlas instead of their own
        // name, so the parts of one skeleton match each other.
        if (role == "region" && (look.kind == Kind::Body || look.kind == Kind::Face)) {
            look.index = index;
            look.name = palette;
            if (plainHead) look.variant = "plain";
        }
        paint(c, look);
    }

    // ---- layouts' sprite frames go to the sheets the game loads
    void assignFrames() {
        // Sheets without a description that a "Gather" source names. Only these may take in frames
        // that belong to no sheet.
        std::vector<std::string> gather;
        for (auto& [plist, s] : cat_.sheets)
            if (!s.plistExists)
                for (const std::string& f : s.from)
                    if (f.find("Gather") != std::string::npos) {
                        gather.push_back(plist);
                        break;
                    }
        // An armature's frames belong in the sheet it names. If that sheet has a description its
        // layout is fixed, so frames it lacks are only noted; otherwise the sheet is set up here,
        // with its picture beside the plist under the same stem.
        for (auto& [plist, names] : cat_.armatureFrames) {
            auto it = cat_.sheets.find(plist);
            if (it != cat_.sheets.end() && it->second.plistExists) {
                for (const std::string& n : names)
                    if (!cat_.knownFrames.count(n))
                        cat_.notes.push_back("frame " + n + " of an armature is not in its sheet " + plist);
                continue;
            }
            if (exists(plist)) continue;  // read as a plist already
            SheetWant& s = cat_.sheets[plist];
            s.plist = plist;
            s.texture = dirOf(plist) + stemOf(plist) + ".png";
            s.textureExists = exists(s.texture);
            s.from.insert("armature");
            // Width and height stay 0, meaning not known, so the size is chosen later from the
            // kind of picture.
            for (const std::string& n : names) {
                FrameWant f;
                f.name = n;
                f.from = "armature";
                s.frames.push_back(f);
            }
        }
        // What remains are frames that neither an existing sheet nor an armature's sheet provides.
        for (auto& [name, f] : cat_.frameRefs) {
            if (cat_.knownFrames.count(name)) continue;
            bool inArmatureSheet = false;
            for (auto& [plist, names] : cat_.armatureFrames) inArmatureSheet = inArmatureSheet || names.count(name);
            if (inArmatureSheet) continue;
            if (gather.empty()) {
                cat_.notes.push_back("frame " + name + " (" + f.from +
                                     ") is in no sheet, and no sheet is named to hold it");
                continue;
            }
            // The sheet whose name the layout's name holds, else the shared one.
            std::string target;
            std::string from = f.from;
            // Only the layout's name is lowered, so a sheet is found this way when its own stem is
            // lower case: "ShopLayer" matches "shop". The cast keeps tolower defined for bytes
            // above 127.
            for (char& ch : from) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // The loop does not stop at a match, so if several stems fit, the last one in path
            // order wins.
            for (const std::string& g : gather)
                if (from.find(stemOf(g)) != std::string::npos) target = g;
            if (target.empty())
                for (const std::string& g : gather)
                    if (stemOf(g) == "common") target = g;
            if (target.empty()) target = gather.front();
            cat_.sheets[target].frames.push_back(f);
        }
        for (auto& [plist, s] : cat_.sheets) {
            // unique() drops only neighbours that are equal, so sorting by name has to come first.
            // Name order also makes the result independent of the order in which frames were
            // gathered.
            std::sort(s.frames.begin(), s.frames.end(),
                      [](const FrameWant& a, const FrameWant& b) { return a.name < b.name; });
            s.frames.erase(std::unique(s.frames.begin(), s.frames.end(),
                                       [](const FrameWant& a, const FrameWant& b) { return a.name == b.name; }),
                           s.frames.end());
        }
    }

    // ---- skeleton atlas pages
    void pages() {
        for (auto& [path, page] : cat_.pages) {
            if (!wanted(path)) continue;
            // Starts from the size the atlas states and grows until every region fits, so an atlas
            // without a size still gets a page.
            int w = page.w, h = page.h;
            bool plain = false;
            for (const RegionWant& r : page.regions) {
                // A rotated region lies on its side: one of 30x50 at x 10 reaches to x 60, not 40.
                const int rw = r.rotated ? r.h : r.w, rh = r.rotated ? r.w : r.h;
                w = std::max(w, r.x + rw);
                h = std::max(h, r.y + rh);
                // One region with "eye" or "mouth" in its name makes the heads of the whole page
                // plain, which is why all regions are looked at before any is painted.
                plain = plain || r.name.find("eye") != std::string::npos || r.name.find("mouth") != std::string::npos;
            }
            if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
                skip(path + ": the atlas " + page.atlas + " gives no usable page size");
                continue;
            }
            Canvas canvas(w, h);
            const std::string palette = stemOf(page.atlas);
            int index = 0;
            // Joins all digits of the atlas name into one number: "hero12_3" gives 1, 12, then
            // 123. A name without digits gives 0.
            for (char ch : palette)
                if (std::isdigit(static_cast<unsigned char>(ch))) index = index * 10 + (ch - '0');
            int drawn = 0;
            for (const RegionWant& r : page.regions) {
                // A region of unusable size is left out of the picture and of the count, but the
                // page is still made.
                if (r.w <= 0 || r.h <= 0 || r.w > 4096 || r.h > 4096) continue;
                Canvas part(r.w, r.h);
                paintNamed(part, r.name, "region", r.tinted, index, palette, plain);
                if (part.labelledBox()) res_.labelledBoxes.push_back(path + " (region " + r.name + ")");
                // The part is painted upright at its own size; the turn happens only while it is
                // copied onto the page.
                canvas.blit(part, r.x, r.y, r.rotated);
                ++drawn;
            }
            writePng(canvas, path,
                     sizeText(w, h) + " atlas page, " + std::to_string(drawn) + " regions (" + page.atlas + ")");
        }
    }

    // ---- sprite sheets
    void sheets() {
        // A sheet with a description needs only its picture, with every frame where the
        // description puts it. Without one, the frames are sized and packed here, and picture and
        // description are written together.
        for (auto& [plist, s] : cat_.sheets) {
            const std::string from = s.from.empty() ? plist : *s.from.begin();
            if (s.plistExists) {
                if (!wanted(s.texture)) continue;
                int w = 0, h = 0;
                for (const FrameWant& f : s.frames) {
                    w = std::max(w, f.x + (f.rotated ? f.h : f.w));
                    h = std::max(h, f.y + (f.rotated ? f.w : f.h));
                }
                if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
                    skip(s.texture + ": " + plist + " places no usable frame");
                    continue;
                }
                Canvas canvas(w, h);
                for (const FrameWant& f : s.frames) {
                    Canvas part(f.w, f.h);
                    paintNamed(part, f.name, "frame", false, 0, "", false);
                    if (part.labelledBox()) res_.labelledBoxes.push_back(s.texture + " (frame " + f.name + ")");
                    canvas.blit(part, f.x, f.y, f.rotated);
                }
                writePng(canvas, s.texture,
                         sizeText(w, h) + " sheet, " + std::to_string(s.frames.size()) + " frames (" + plist + ")");
                continue;
            }
            if (s.frames.empty()) {
                skip(plist + ": no frame names found for it (" + from + ")");
                continue;
            }
            // The frame positions inside such a picture are unknown, and packing anew would
            // replace it, so it takes a force pattern to go on.
            if (s.textureExists && !forced(opt_, s.texture)) {
                skip(plist + ": its picture " + s.texture + " exists without a description; not guessing its frames");
                continue;
            }
            if (!wanted(plist)) continue;
            // Sizes: where the frame is used, else the default of its kind.
            std::vector<SheetFrame> frames;
            for (const FrameWant& f : s.frames) {
                PictureWant pw;
                pw.path = f.name;
                pw.uses.push_back(
                    Use{f.from, f.name, "frame", static_cast<float>(f.w), static_cast<float>(f.h), false});
                int w = 0, h = 0;
                chooseSize(pw, classify(pw), w, h);
                frames.push_back(SheetFrame{f.name, 0, 0, w, h});
            }
            int texW = 0, texH = 0;
            // Sets x and y of every frame, so it has to run before the canvas is made and painted.
            pack(frames, texW, texH);
            Canvas canvas(texW, texH);
            for (const SheetFrame& f : frames) {
                Canvas part(f.w, f.h);
                paintNamed(part, f.name, "frame", false, 0, "", false);
                if (part.labelledBox()) res_.labelledBoxes.push_back(s.texture + " (frame " + f.name + ")");
                canvas.blit(part, f.x, f.y, false);
            }
            const std::string texName = s.texture.substr(dirOf(s.texture).size());
            // The description follows only if the picture was written, so no new plist points at a
            // picture that failed.
            if (writePng(canvas, s.texture,
                         sizeText(texW, texH) + " sheet, " + std::to_string(frames.size()) + " frames (" + from + ")"))
                writeText(writeSheetPlist(frames, texName, texW, texH), plist, "sheet description (" + from + ")");
        }
    }

    // Rows of frames, tallest first, 2 pixels apart.
    static void pack(std::vector<SheetFrame>& frames, int& texW, int& texH) {
        // Counts each frame with its gap. The width doubles from 64 until the widest frame fits
        // and a square of that width holds 1.2 times this area. Ten frames of 30x30 need 10 * 32 *
        // 32 = 10240, or 12288 with the reserve, so 64 is too small and 128 (16384) will do.
        long area = 0;
        int widest = 0;
        for (const SheetFrame& f : frames) {
            area += static_cast<long>(f.w + 2) * (f.h + 2);
            widest = std::max(widest, f.w + 4);
        }
        texW = 64;
        while (texW < widest || static_cast<long>(texW) * texW < area * 1.2) texW *= 2;
        // Sorting indices leaves the frames themselves in name order. The stable sort keeps frames
        // of equal height in that order too, so the same input gives the same layout.
        std::vector<size_t> order(frames.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frames[a].h > frames[b].h; });
        int x = 2, y = 2, rowH = 0;
        for (size_t i : order) {
            SheetFrame& f = frames[i];
            // Starts a new row when frame and gap would cross the right edge. With 30x30 frames
            // and a width of 128, x goes 2, 34, 66, and the fourth would end at 130, so each row
            // holds three.
            if (x + f.w + 2 > texW) {
                x = 2;
                y += rowH + 2;
                rowH = 0;
            }
            f.x = x;
            f.y = y;
            x += f.w + 2;
            rowH = std::max(rowH, f.h);
        }
        // The height is exactly what the rows need and is not rounded to a power of two: four such
        // rows give 98 + 30 + 2 = 130.
        texH = y + rowH + 2;
    }

    // ---- single pictures
    void pictures() {
        for (auto& [path, want] : cat_.pictures) {
            if (!wanted(path)) continue;
            const Look look = classify(want);
            int w = 0, h = 0;
            chooseSize(want, look, w, h);
            Canvas canvas(w, h);
            // The chosen size may not yield a canvas, so this is checked before anything is
            // painted.
            if (!canvas.ok()) {
                skip(path + ": cannot make a " + sizeText(w, h) + " canvas");
                continue;
            }
            paint(canvas, look);
            if (canvas.labelledBox()) res_.labelledBoxes.push_back(path);
            // Relies on every wanted picture having at least one use. The report names the first
            // and counts the others, so three uses end in "+2".
            const Use& u = want.uses.front();
            std::string from = u.from + (u.widget.empty() ? "" : ": " + u.widget);
            if (want.uses.size() > 1) from += " +" + std::to_string(want.uses.size() - 1);
            writePng(canvas, path, sizeText(w, h) + " " + kindName(look.kind) + " (" + from + ")");
        }
    }

    const Options& opt_;
    Result& res_;
    Catalog cat_;
    // Paths written, attempted or, in a dry run, only announced during this pass.
    std::set<std::string> made_;
};

}  // namespace

bool run(const Options& options, Result& result) {
    std::error_code ec;
    if (options.resDir.empty() || !fs::is_directory(options.resDir, ec)) {
        // The only case that returns false; failures on single files show up in the counts and
        // lines instead.
        result.lines.push_back("problem: resource folder '" + options.resDir + "' is not a folder");
        return false;
    }
    if (!options.check) {
        Generator(options, result).run();
        return true;
    }
    // A check is a dry run over everything that is named.
    Options all = options;
    all.dryRun = true;
    // Replaces the caller's patterns. "*" matches every path, so wanted() lets existing files
    // through as well and they get painted without being written.
    all.force = {"*"};
    Generator(all, result).run();
    return true;
}

}  // namespace artgen
