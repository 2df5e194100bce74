/* tolmex32: the calculation engine's C interface.
 *
 * Every argument is a pointer: to a 32-bit number, to the first element of
 * an array, to a 40-byte single-byte text buffer (blank-padded, no
 * terminating zero) or to a record image. Nothing is returned through the
 * function result. The engine never writes more elements than the caller's
 * capacity, documented per function below, and reads no more elements of an
 * input array of a documented capacity than that, whatever count it is
 * given. The Toolbox
 * functions check their scalar arguments before computing anything from
 * them: one that is not a finite number, or a code outside its range, gets
 * the function's own error answer (a status, a negative value or no result,
 * as documented below). The engine keeps its state between calls:
 * tqlims, tqdrop, tqends, tqreps and tqnums act on the calculation that the
 * last set-up call (tqinit, tqgsin or tqsbin) prepared.
 *
 * Threads: the interface is called from one thread at a time (the
 * program's); the engine spreads its own work over worker threads
 * (TOLMEX_THREADS, default the machine's cores) and returns only once what
 * a call needs is done. The workers end by themselves at exit (a handler
 * the engine registers when it first makes them), before the engine's own
 * data goes, so a program needs no call of its own when it closes.
 *
 * Failures: no exception leaves a function. One whose work runs out of
 * memory answers empty (no curve, no set-up, zeros; tqstrm a text error).
 * A drop class that fails in tqdrop fails its whole calculation: a run then
 * answers no curve at tqends, the numbers of no run at tqnums (range flag
 * -1, the rest 0) and leaves the spray lines alone at tqreps; code 9 keeps
 * nothing; a far-field extension and a spray block answer empty, until the
 * next set-up.
 *
 * Record images (sizes in bytes): UserData 5236, VoskModelData 68,
 * SprayMaterialData 92, RotaryAtomizerData 28.
 */
#ifndef TOLMEX32_H
#define TOLMEX32_H

#include <stdint.h>

#if defined(TOLMEX32_STATIC)
#define TQAPI
#elif defined(TOLMEX32_BUILD)
#define TQAPI __attribute__((visibility("default")))
#else
#define TQAPI
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum { TQ_USERDATA_IMAGE_SIZE = 5236, TQ_VOSK_IMAGE_SIZE = 68, TQ_MATERIAL_IMAGE_SIZE = 92,
       TQ_ROTARY_IMAGE_SIZE = 28, TQ_TEXT_SIZE = 40, TQ_CURVE_CAPACITY = 4900 };

/* ---- Model run and input check ---------------------------------------- */

/* Sets up a calculation for the scenario image (io) and builds its input
 * check messages. Run number 0: a full model run; d >= 1: the same scenario
 * at wind speed d m/s (multiple application). */
TQAPI void tqinit(uint8_t* userData, int32_t* runNumber);
/* Next input check message; status 0 info, 1 limit warning, 2 limit error,
 * 3 end of messages, 4 two-value warning, 5 two-value error. limits: 3 floats.
 * Once the check has ended and every class of the run has been computed,
 * the run's own information lines (status 0: what the time limit found
 * still aloft short of the downwind limit), then 3 again. */
TQAPI void tqread(int32_t* units, int32_t* status, int32_t* slot, int32_t* valueKind,
                  float* limits, char* text, int32_t* textLength);
/* Drop classes of the run: capacity 300 after tqinit(0), 200 after tqinit(d>=1). */
TQAPI void tqlims(int32_t* count, float* diameters, float* cumulativeWork);
/* Computes one drop class (1-based) of the calculation set up last. */
TQAPI void tqdrop(int32_t* classNumber);
/* One result curve by code; count <= 4900 in each array. Code 9 ends a
 * multiple application speed run and writes at most one value into each;
 * the speed's results are kept for tqsmpl only when the caller asked for
 * every one of its classes (a speed left part way is computed whole by
 * tqsmpl). */
TQAPI void tqends(int32_t* code, int32_t* count, float* first, float* second);
/* Spray lines (1..50) and their repetitions used by the run (16-bit fields). */
TQAPI void tqreps(int16_t* sprayLines, int16_t* reps);
/* Summary numbers of the run. */
TQAPI void tqnums(float* rangeFlag, float* cov, float* meanDep, float* appEff,
                  float* downwindDep, float* airborneDrift, float* evapFrac, float* canDep);

/* ---- Drop size tools --------------------------------------------------- */

/* Statistics of a distribution (n <= 4900); negative results = not available. */
TQAPI void tqdsrn(int32_t* mode, int32_t* count, float* diameters, float* fractions,
                  float* dv05, float* relativeSpan, float* dv01, float* dv09,
                  float* percentBelow141, float* driftPotential);
/* Average class diameters from class edges; diamOut may alias diameters (<= 100). */
TQAPI void tqaver(int32_t* count, float* diameters, float* lowerEdge, float* diamOut);
/* Mode 0: the distribution on the standard classes; status 0, 4 error, 5
 * warning; outputs may alias inputs; reads <= 101 classes, writes <= 100. */
TQAPI void tqfill(int32_t* mode, int32_t* count, float* diameters, float* fractions,
                  int32_t* countOut, float* diamOut, float* fracOut,
                  int32_t* status, char* text, int32_t* textLength);
/* Parametric distribution (<= 100 classes) or classification from Dv0.5 and span. */
TQAPI void tqparm(int32_t* sprayType, int32_t* category, int32_t* convertPMS, float* dv05,
                  float* relativeSpan, int32_t* count, float* diameters, float* fractions);
/* Nozzle atomization model; status loop with continueState (<= 100 classes). */
TQAPI void tqvosk(uint8_t* voskModel, int32_t* units, int32_t* continueState,
                  int32_t* category, int32_t* count, float* diameters, float* fractions,
                  int32_t* status, float* limits, char* text, int32_t* textLength);
/* Rotary atomizer model; status loop as tqvosk (arrays of 501, <= 100 used). */
TQAPI void tqrot(uint8_t* rotary, int32_t* units, int32_t* continueState,
                 int32_t* category, int32_t* count, float* diameters, float* fractions,
                 int32_t* status, float* limits, char* text, int32_t* textLength);
/* Settling velocity curves (<= 1001 points each). */
TQAPI void tqsetl(uint8_t* material, float* vmd, int32_t* count, float* carrierDiam,
                  float* carrierVel, float* activeDiam, float* activeVel);

/* ---- Unit factors ------------------------------------------------------ */

TQAPI void tqdun(int32_t* one, float* typSpeed, float* swathWidth, float* sprayVolumeRate,
                 float* activeFrac, float* nonvolFrac, int32_t* numerator,
                 int32_t* denominator, float* factor);
TQAPI void tqfun(int32_t* one, float* typSpeed, float* swathWidth, float* sprayVolumeRate,
                 float* activeFrac, float* nonvolFrac, int32_t* numerator,
                 int32_t* denominator, float* factor);

/* ---- Toolbox ----------------------------------------------------------- */

/* Deposition assessment of a curve (m, fraction of applied): the body type
 * (0 water, 1 point, 2 land strip) and the input (0 distance, 1 deposition,
 * 2 concentration in ng/l) give the other two (negative: out of range) and
 * the curve of the body's mean against its distance (<= 4901 points). The
 * curve's arrays hold count points, however many (a longer curve's mean is
 * spread over 4901 points). */
TQAPI void tqdapt(uint8_t* userData, int32_t* count, float* distances, float* depositions,
                  int32_t* bodyType, int32_t* calcInput, float* waterWidth, float* waterDepth,
                  float* stripWidth, float* distance, float* deposition, float* concentration,
                  int32_t* outCount, float* outX, float* outY);
/* Gaussian far-field extension: sets up the calculation that tqdrop
 * computes class by class (<= 200 classes, arrays of 201); options 0..2 are
 * the hand-off distance, spray line length and mixing height, flag 0
 * automatic, 1 the value in metres; a value given that is not finite sets
 * nothing up (no classes, no extension). tqgsgo returns the extension from
 * the hand-off to 20 km (<= 4901 points, fraction of applied), whose first
 * value is the near field's deposition at the hand-off.
 * nearCount, nearX and nearY are not read and are left as passed: the
 * extension continues the clouds of the drop classes themselves (the last
 * run's, or a near field computed to the hand-off), and takes the
 * deposition at the hand-off from those classes' own deposits, which the
 * run's curve the caller passes was made of; a curve alone carries neither
 * the clouds' heights nor their drop sizes. */
TQAPI void tqgsin(uint8_t* userData, int32_t* optionFlags, float* optionValues,
                  int32_t* nearCount, float* nearX, float* nearY, int32_t* classCount,
                  float* diameters, float* cumulativeWork);
TQAPI void tqgsgo(int32_t* count, float* distances, float* depositions);
/* Trajectories of one drop size (µm) from each nozzle, frame 0 terrain or
 * 1 aircraft: the six axis limits and the start positions (3 x 60, m); each
 * tqtrgo call moves every flagged nozzle one point on and clears the flag of
 * a path that has ended, returning the number still moving. */
TQAPI void tqtraj(uint8_t* userData, float* diameter, int32_t* frame, float* axisLimits,
                  float* positions, int32_t* active);
TQAPI void tqtrgo(int32_t* moving, float* positions, int32_t* active);
/* Curve fit: formula 0 inverse, 1 exponential, 2 power with A, B, C, on
 * distances every 0.25 m from 0 to 795 m (<= 4900 points); no points for
 * another formula or a coefficient that is not finite. */
TQAPI void tqscf(int32_t* fitType, float* a, float* b, float* c, int32_t* count,
                 float* distances, float* depositions);
/* Stream assessment: status 0 done, 1 limit warning, 2 limit error (the
 * quantity, its value and limits), 3 text warning, 4 text error; after a
 * warning answered the caller calls again with the same arguments. A value
 * that is not a number is a text error, one beyond its limits (an infinity
 * among them) a limit error, both before anything is computed. count is
 * clamped to 4900. */
TQAPI void tqstrm(uint8_t* userData, int32_t* count, float* x, float* y, float* yAux,
                  int32_t* mode, int32_t* given, float* width, float* depth, int32_t* zero,
                  float* distance, float* flow, float* lineLength, float* turnTime,
                  float* ripFact, float* decay, float* recharge, float* control,
                  int32_t* units, int32_t* continueState, float* single, int32_t* curveCount,
                  float* curveValue, float* curveDischarge, int32_t* pointCounts,
                  float* plotX, float* plotY, int32_t* initialCount, float* initialTime,
                  float* initialDistance, float* initialConc, int32_t* status,
                  float* limits, char* text, int32_t* textLength);
/* Riparian barrier: the interception factor 0..1 of a barrier of height
 * (m), porosity, element size (m) and element type (0 flat plate, 1
 * cylinder, 2 sphere) for a stream whose centre lies `distance` (m) from the
 * edge of the application area: the share of the stream's deposit that the
 * barrier takes out. The barrier stands at the flux plane of the scenario
 * last handed to the engine (ControlData.FluxPlane, the distance its dialog
 * shows), whose drift there it screens: that of the last model run when it
 * was of this very scenario and computed whole, else that of a run of the
 * scenario the engine computes itself (and keeps while the scenario stays).
 * The stream's distance beyond the barrier decides which part of that drift
 * lands on the stream (close behind it mostly what crossed below its top).
 * 0 when the stream's centre is not beyond the barrier, or the distance is
 * not a number; 0 too for no height, porosity 1, a value that is not
 * finite, a porosity outside 0..1, a negative size or a type outside 0..2.
 * -1 when no scenario has been handed to the engine, -2 when the scenario
 * cannot be computed: no factor. */
TQAPI void tqrbr(float* height, float* porosity, float* elementSize, int32_t* elementType,
                 float* distance, float* ripFact);
/* Hands the engine the open scenario (a UserData image) whose drift the
 * riparian barrier (tqrbr) screens, setting nothing up: the barrier's dialog
 * calls it first, whatever the engine ran last. */
TQAPI void tqrbin(uint8_t* userData);
/* One step of the run whose drift tqrbr screens, for the scenario last
 * handed: computes its next drop class; done and total count its classes.
 * done = total (nothing computed) once the drift is there: the last model
 * run was of this scenario and computed whole, or the engine's own run of
 * it is. A run left part way is taken up again at its next class while the
 * scenario stays. total -1 when no scenario has been handed, -2 when the
 * scenario cannot be computed. tqrbr computes what is left itself. */
TQAPI void tqrbcl(int32_t* done, int32_t* total);
/* Spray block statistics on the swath curves: input 0 COV, 1 width (m),
 * 2 mean deposition (fraction of applied); the other two come back
 * (negative: out of range or an input that is not a finite number). A COV
 * gives the widest width whose COV is at or below it, even where the curve
 * crosses it at narrower widths; negative when the curve stays at or below
 * it to its end. The
 * three curves share count, which is clamped to 4900: no more points are
 * read, whatever count says. */
TQAPI void tqcov(int32_t* count, float* cov, float* width, float* meanDep, int32_t* calcInput,
                 float* ioCov, float* ioWidth, float* ioMeanDep);
/* Wind table of a location; the generated temperature or humidity is not
 * finite when one of the chosen months holds no finite number (tqsmck
 * refuses it). */
TQAPI void tqwdrs(int32_t* direction, float* monthlyTemperature, float* monthlyHumidity,
                  int32_t* maxWindSpeed, int16_t* monthlyFrequency, int32_t* firstMonth,
                  int32_t* lastMonth, float* temperature, float* humidity, float* windTable);
/* Multiple application input check: error flag 1 text only, 2 and 3 with
 * the value and its limits (an infinite value as it is); a temperature or
 * humidity that is not a number gives flag 1. */
TQAPI void tqsmck(int32_t* tier, float* temperature, float* humidity, int32_t* eventsPerYear,
                  int32_t* years, float* windTable, int32_t* maxWindSpeed, int32_t* errorFlag,
                  float* limits, char* text, int32_t* textLength);
/* Hands the engine the scenario (a UserData image) that the sampling runs,
 * setting nothing up, and counts the runs that a sampling of this wind table
 * up to the maximum speed in this air would compute: speedRuns straight
 * across, angleRuns with the wind at an angle to the lines (those the engine
 * keeps for exactly this scenario and air not counted). Checks nothing:
 * tqsmck does. */
TQAPI void tqsmin(uint8_t* userData, float* temperature, float* humidity, float* windTable,
                  int32_t* maxWindSpeed, int32_t* speedRuns, int32_t* angleRuns);
/* One step of the runs the sampling reads, after an accepted tqsmck, for
 * the scenario last handed: computes and keeps the first run it lacks
 * (straight across or at an angle; the others are started on the workers
 * ahead of the steps that keep them). kept 1 when the call kept a run, 0
 * when none was lacking; remaining the runs still lacking, 0 when tqsmpl
 * computes none, -1 before an accepted check, without a scenario or when
 * a run cannot be computed (tqsmpl then gives nothing). tqstop drops the
 * runs started ahead; what was kept stays. */
TQAPI void tqsmrn(int32_t* kept, int32_t* remaining);
/* The sampling: computes the runs it lacks itself (as tqsmrn's steps
 * would), then samples. */
TQAPI void tqsmpl(int32_t* sampleCount, float* sampleX, float* sampleY, int32_t* eventCount,
                  int32_t* assessCount, float* assessX, float* assessY, int32_t* spareCount,
                  float* spareX, float* spareY);
TQAPI void tqwplt(float* windTable, int32_t* count, float* x, float* y10, float* y30,
                  float* y50, float* y70, float* y90);
TQAPI void tqsmex(int32_t* event, int32_t* count, float* y, float* deposition, float* value);
/* The caller stopped a multiple application assessment part way: the runs
 * of the faster speeds that the engine computes ahead of the asking (set up
 * by tqinit with a speed number after an accepted tqsmck) and the sampling's
 * runs started ahead by tqsmrn are dropped, those running stop at their
 * next drop class. What was kept stays. Any other set-up (and tqsmck) drops
 * them too; at exit the engine stops them itself. */
TQAPI void tqstop(void);

/* ---- Spray block details ----------------------------------------------- */
/* Terrain coordinates (m, x east, y north) for corners and receptors, at
 * most 100 of each; the block frame has X along the flight direction and
 * tqrtrn turns it into terrain coordinates (a pure rotation). */

/* 1 when the boundary is not a simple closed curve. */
TQAPI void tqsbck(int32_t* count, float* x, float* y, int32_t* crossesItself);
/* Sets up the block that tqdrop computes class by class (<= 300 classes,
 * arrays of 300): flight direction in degrees clockwise from north, units as
 * tqdun's (numerator 0..6, denominator 0..5), component 0 active,
 * 1 nonvolatile, 2 unevaporated. tqswd: the wind direction relative to the
 * flight lines (degrees), read only. tqdrot: the receptors' deposits
 * (<= 100). tqsgrd: grid size and at most 200 flight line stretches.
 * tqsend: the grid (X fastest), contour levels (5) and maximum, in the
 * chosen units. tqarea: the polygon's area (m²) and mean deposition.
 * tqsbin sets up an empty block (no classes; the calls after it find
 * nothing deposited) for a corner or flight direction that is not finite.
 * A wind direction that is not finite leaves the block without deposit; tqrtrn
 * leaves a point that is not finite as it is, and tqarea gives 0 and 0 for
 * an area corner that is not. */
TQAPI void tqsbin(uint8_t* userData, int32_t* cornerCount, float* blockX, float* blockY,
                  float* flightDirection, int32_t* autoContours, float* contourLevels,
                  int32_t* unitsNum, int32_t* unitsDen, int32_t* component,
                  int32_t* classCount, float* diameters, float* cumulativeWork);
TQAPI void tqswd(float* windDirection);
TQAPI void tqdrin(int32_t* count, int32_t* types, float* x, float* y, float* z,
                  float* normalX, float* normalY, float* normalZ, float* size);
TQAPI void tqdrot(float* deposition);
TQAPI void tqsgrd(int32_t* gridNX, int32_t* gridNY, int32_t* lineCount, float* lineStartY,
                  float* lineStartX, float* lineEndX);
TQAPI void tqrtrn(float* x, float* y);
TQAPI void tqsend(int32_t* gridNX, int32_t* gridNY, float* gridX, float* gridY,
                  float* deposition, float* contourLevels, float* maxDeposition);
TQAPI void tqarea(int32_t* gridNX, int32_t* gridNY, float* gridX, float* gridY,
                  float* deposition, int32_t* cornerCount, float* areaX, float* areaY,
                  float* coverageArea, float* coverageLevel);

#ifdef __cplusplus
}
#endif

#endif
