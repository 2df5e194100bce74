#!/usr/bin/env bash
# The layer check on a small tree that keeps the order, then on copies of it
# with one include (or file) planted in each: every plant must fail the
# check with the file, the line and the reason; the harmless ones must not.
#
#   check-layers-test.sh PATH/TO/check-layers
set -uo pipefail

check=${1:?usage: check-layers-test.sh PATH/TO/check-layers}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

add() {  # add FILE [INCLUDE...]: a file of the tree with its includes
    local file=$1
    shift
    mkdir -p "$(dirname "$file")"
    : >"$file"
    local inc
    for inc in "$@"; do echo "#include \"$inc\"" >>"$file"; done
}

mkdir "$work/base"
(
    cd "$work/base" || exit 1
    add calcengine/include/tolmex32.h
    add calcengine/src/common.h "tolmex32.h"
    add core/platform/Prompt.h "core/platform/Twips.h"
    add core/platform/Twips.h
    add core/text/Format.h "core/platform/Prompt.h"
    add core/text/Units.h "Format.h"
    add core/scenario/UserData.h "core/text/Format.h"
    add engine/EngineApi.h "tolmex32.h" "core/scenario/UserData.h"
    add core/run/ModelRun.h "engine/EngineApi.h" "../text/Units.h" "calcengine/include/tolmex32.h"
    add core/draw/Fonts.h "core/platform/Prompt.h"
    add core/ui/NumberBox.h "core/draw/Fonts.h" "core/run/ModelRun.h"
    add results/PlotCodes.h "core/run/ModelRun.h"
    add results/draw/PlotPainter.h "results/PlotCodes.h" "core/draw/Fonts.h"
    add results/ui/frmPlot.h "results/draw/PlotPainter.h" "core/ui/NumberBox.h"
    add toolbox/MultiApp.h "results/PlotCodes.h"
    add mainwin/ui/frmMain.h "toolbox/MultiApp.h" "results/ui/frmPlot.h"
    add app/Startup.cpp "mainwin/ui/frmMain.h" "core/ui/NumberBox.h"
    add app/main.cpp "Startup.h" "app/Startup.h"
    add tests/support/Widgets.h "app/Startup.h"
    add bench/core_run.cpp "core/run/ModelRun.h"
    mkdir build && : >build/CMakeCache.txt
    add build/moc_frmMain.cpp "mainwin/ui/frmMain.h" "../mainwin/ui/frmMain.h"
)

source "$(dirname "$0")/../support/planted-cases.sh"

expect base 0 "every include at or below its own layer"

# name | file | line planted (appended) | expected status | expected text
cases=(
    'up across folders|core/text/Format.h|#include "mainwin/ui/frmMain.h"|1|core/text/Format.h:2: includes mainwin/ui/frmMain.h: mainwin lies above core/text'
    'results up to toolbox|results/PlotCodes.h|#include "toolbox/MultiApp.h"|1|results/PlotCodes.h:2: includes toolbox/MultiApp.h: toolbox lies above results'
    'core up to the start-up|core/ui/NumberBox.h|#include "app/Startup.h"|1|includes app/Startup.h: app lies above core'
    'between core folders|core/platform/Prompt.h|#include "core/scenario/UserData.h"|1|core/platform/Prompt.h:2: includes core/scenario/UserData.h: core/scenario lies above core/platform'
    'below the engine up to the run|engine/EngineApi.h|#include "core/run/ModelRun.h"|1|engine/EngineApi.h:3: includes core/run/ModelRun.h: core/run lies above engine'
    'relative path up|core/text/Units.h|#include "../run/ModelRun.h"|1|core/text/Units.h:2: includes core/run/ModelRun.h: core/run lies above core/text'
    'spaces in the directive|core/text/Format.h|  #  include   "core/run/ModelRun.h"|1|includes core/run/ModelRun.h'
    'GUI code in the core library|results/PlotCodes.h|#include "results/ui/frmPlot.h"|1|includes results/ui/frmPlot.h: GUI library code in the core library'
    'GUI code in the drawing library|results/draw/PlotPainter.h|#include "core/ui/NumberBox.h"|1|includes core/ui/NumberBox.h: GUI library code in the drawing library'
    'drawing code in a lower core file|core/run/ModelRun.h|#include "core/draw/Fonts.h"|1|core/draw/Fonts.h: core lies above core/run'
    'a test header in the program|core/run/ModelRun.h|#include "tests/support/Widgets.h"|1|includes tests/support/Widgets.h, which is no part of the program'"'"'s layers'
    'a commented-out include|core/text/Format.h|// #include "mainwin/ui/frmMain.h"|0|'
    'a system header|core/text/Format.h|#include "QString"|0|'
    'down from the top|app/main.cpp|#include "calcengine/src/common.h"|0|'
)

planted "${cases[@]}"

# A folder the order does not know, and a file loose at the root.
cp -r "$work/base" "$work/new-folder"
(cd "$work/new-folder" && add core/helpers/Misc.h "core/text/Format.h" && add Loose.cpp)
expect new-folder 1 "core/helpers/Misc.h: its folder has no place in the layer order"
expect new-folder 1 "Loose.cpp: its folder has no place in the layer order"

# Every fault is listed, not only the first.
cp -r "$work/base" "$work/two-faults"
echo '#include "mainwin/ui/frmMain.h"' >>"$work/two-faults/core/text/Format.h"
echo '#include "toolbox/MultiApp.h"' >>"$work/two-faults/results/PlotCodes.h"
expect two-faults 1 "check-layers: 2 fault(s)"

finish "every planted upward include was caught"
