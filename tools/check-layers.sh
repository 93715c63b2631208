#!/usr/bin/env bash
# Fails on any #include that runs up a layer. Run from anywhere; CI runs it
# before the build. Prints one line per fault ("file:line: reason") and exits 1
# when there is any.
#
# Layers, bottom to top (a file may include its own layer and those below):
#
#   stage/     the engine           (library `stage`)
#   Classes/   the game             (library `game`)
#   hosts/X/   a host               (hosts/desktop, hosts/jni: never each other)
#   tools/     developer tools      (may include stage only)
#
# Inside stage/, folders are in tiers; a folder may include its own tier and
# the tiers below:
#
#   0  base                    references, geometry, colours, values, log, clock
#   1  storage app             saved values and files; application, view
#   2  render audio            drawing context, images, textures, sprite frames, text; sound
#   3  scene actions input     nodes, director, timers, the scene renderer; actions; dispatch
#   4  anim                    skeletons, armatures, particles, animations
#   5  ui                      widgets, the layout reader, timelines
#
# The scene graph draws through the renderer's context, so render (2) never
# includes scene (3). Nodes, their actions and their listeners are one tier:
# they hold each other.
#
# System headers: stage includes no SDL and no JNI header (the hosts bring
# them); the game also no cairo, FreeType or SQLite header.
set -euo pipefail
cd "$(dirname "$0")/.."

# Sets T to the tier of a stage folder (-1: none).
tier() {
    case "$1" in
        base) T=0 ;;
        storage | app) T=1 ;;
        render | audio) T=2 ;;
        scene | actions | input) T=3 ;;
        anim) T=4 ;;
        ui) T=5 ;;
        *) T=-1 ;;
    esac
}

# Sets L (stage, game, host, tools, or empty) and F (the stage folder or
# the host) for a path in the tree.
layer() {
    L="" F=""
    case "$1" in
        stage/*/*) L=stage F=${1#stage/} F=${F%%/*} ;;
        stage/*) L=stage F="(top)" ;;
        Classes/*) L=game ;;
        hosts/*/*) L=host F=${1#hosts/} F=${F%%/*} ;;
        tools/*) L=tools ;;
    esac
}

faults=0
fault() {
    echo "$1: $2" >&2
    faults=$((faults + 1))
}

# check FILE LINE INCLUDED: one quoted include.
check_quoted() {
    local file=$1 where=$2 inc=$3 dir=${1%/*} target fromL fromF a b
    if [[ $inc == *..* ]]; then
        fault "$where" "\"$inc\" climbs with '..'"
        return
    fi
    if [ -e "$dir/$inc" ]; then target="$dir/$inc"
    elif [[ $inc == stage/* || $inc == hosts/* ]]; then target=$inc
    elif [ -e "Classes/$inc" ]; then target="Classes/$inc"
    elif [[ $file == tools/* && -e "tools/$inc" ]]; then target="tools/$inc"
    else
        fault "$where" "cannot tell the layer of \"$inc\""
        return
    fi
    layer "$file"
    fromL=$L fromF=$F
    layer "$target"
    if [ -z "$L" ]; then
        fault "$where" "\"$inc\" is outside the libraries"
        return
    fi
    case "$fromL:$L" in
        stage:stage)
            tier "$fromF"; a=$T
            tier "$F"; b=$T
            if [ "$a" -lt 0 ]; then fault "$where" "stage/$fromF has no tier: add it to $0"
            elif [ "$b" -lt 0 ]; then fault "$where" "stage/$F has no tier: add it to $0"
            elif [ "$b" -gt "$a" ]; then fault "$where" "stage/$fromF (tier $a) includes stage/$F (tier $b)"
            fi ;;
        stage:*) fault "$where" "the engine includes \"$inc\" ($L)" ;;
        game:stage | game:game) ;;
        game:*) fault "$where" "the game includes \"$inc\" ($L)" ;;
        host:host)
            if [ "$fromF" != "$F" ]; then fault "$where" "hosts/$fromF includes hosts/$F"; fi ;;
        host:tools) fault "$where" "a host includes \"$inc\" (tools)" ;;
        host:*) ;;
        tools:stage | tools:tools) ;;
        tools:*) fault "$where" "a tool includes \"$inc\" ($L)" ;;
    esac
}

check_system() {
    local file=$1 where=$2 inc=$3
    case "$file:$inc" in
        stage/*:SDL* | stage/*:jni.h)
            fault "$where" "the engine includes <$inc>" ;;
        Classes/*:SDL* | Classes/*:jni.h | Classes/*:cairo* | Classes/*:sqlite3* | Classes/*:ft2build.h | Classes/*:freetype/*)
            fault "$where" "the game includes <$inc>" ;;
    esac
}

# Every include line of the sources: "file:line:text".
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    n=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
    if [ "${BASH_REMATCH[1]}" = '"' ]; then
        check_quoted "$file" "$file:$n" "${BASH_REMATCH[2]}"
    else
        check_system "$file" "$file:$n" "${BASH_REMATCH[2]}"
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    '^[[:space:]]*#[[:space:]]*include' stage Classes hosts tools | sort -t: -k1,1 -k2,2n)

if [ "$faults" -gt 0 ]; then
    echo "check-layers: $faults include(s) out of place" >&2
    exit 1
fi
echo "check-layers: every include runs down"
