#pragma once
// Steps of playing the shipped module with real keys, as a player plays it, shared by the tests that do:
// a module run driven frame by frame with screenshots kept as artefacts, the look of a stage frame that
// steering needs, and running the first stage to its exit door.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CommParam.h"
#include "DialogWatcher.h"
#include "KeptPictures.h"
#include "ModuleBench.h"
#include "ShotPixels.h"

// The start-up dialog's answer: start the game.
int StartGame(const SeenDialog& seen);

// What steering needs of a stage frame: the middle of the player's body on screen (-1 while it is not
// shown), the left edges of the gaps in the ground, where the sky shows through the bottom row, the right
// edge of a gap the screen's left edge cuts (-1 if none does), and the middles of the red signs of the
// switches of the capsules standing on the ground, whole in sight.
struct View {
  int playerX = -1;
  int playerY = -1;
  std::vector<int> pits;
  int cutPitEnd = -1;
  std::vector<int> switches;
};
View Look(const ShotPixels& p);
// The middles of the switch signs whole in sight, found by their shape: a red disc 21 pixels across with a
// white up arrow in it.
const uint32_t kSwitchRed = 0xE03030;
std::vector<int> SwitchSigns(const ShotPixels& p);
// The first gap in the ground right of the player; -1 if none shows.
int PitAhead(const View& v);
// The row of the ground's top around column x of the screen, found above the earth's first row in a column
// of solid ground left of x: it moves on screen with the camera, which follows the player up and down.
int GroundTop(const ShotPixels& p, int x);
// A pick-up lies on the ground around column x of the screen: the gold of a coin or a key, or, unless
// goldOnly, the blue of a potion (which the sword's slash shows too), which the stage's browns never show,
// in the band over the ground's top.
bool ItemLiesAt(const ShotPixels& p, int x, bool goldOnly = false);

// A module run driven frame by frame, as fast as the frames run.
class Play {
 public:
  // artefacts: the folder (ArtefactFolder) that Keep writes into.
  Play(ModuleBench& b, const char* artefacts) : bench(b), folder(ArtefactFolder(artefacts)) {}
  void Run(int frames);
  // Frames until the screen shows what shows asks for, a frame in ten looked at: for a scene that waits for
  // a jingle, which plays in real time however fast the frames run. False if it did not show in limitMs.
  bool RunUntil(bool (*shows)(const ShotPixels&), DWORD limitMs = 60000);
  void Press(WORD key);
  // One frame with the game's screenshot of it (a few more while the game draws nothing); the file's path.
  std::string Shot();
  // A step's screenshot, also kept as an artefact under name.
  ShotPixels Keep(const char* name);
  // One frame's screenshot, read and its file removed.
  ShotPixels Frame();
  View Probe() { return Look(Frame()); }

  ModuleBench& bench;
  std::filesystem::path folder;
  int shots = 0;
  int framesRun = 0;
};

// The module set to start in a window.
void WriteWindowModeSettings(const TempFolder& folder);

// The shipped module set to start in a window, with what the test writes into its folder before Start
// (a save), started through its start-up dialog and run to its title with the window active.
class ModuleRun {
 public:
  // artefacts: the folder the play keeps its screenshots in.
  explicit ModuleRun(const char* artefacts) : play(bench, artefacts) { WriteWindowModeSettings(bench.Folder()); }
  // The first scene's fade, the title and its menu; false if the module does not start.
  bool Start();

  ModuleBench bench;
  Play play;
  // Answers the start-up dialog, and any message box, for as long as the module runs.
  DialogWatcher watcher{StartGame};
};
// The stage's dance marks are drawn when a game is set up and are found in its capsules: a run starts from
// a save of a game as a new game sets it up, whose first stage's marks this answers (empty on failure).
std::vector<uint8_t> SaveANewGame(const TempFolder& folder);
// Marks 0-3 (up, right, down, left) are entered with the direction keys.
WORD MarkKey(uint8_t mark);
// The mark (0 up, 1 right, 2 down, 3 left) of the white arrow in the 32 x 32 mark icon centred at (x, y):
// the side whose two corners, five pixels out and five to either side, both lie in the arrow's head
// (towards the tail only the narrow shaft runs). -1 when no side or more than one is.
int ArrowAt(const ShotPixels& p, int x, int y);

// At the exit door: the up arrow opens the dance panel, the marks are entered, and the dance, the door, the
// walk-in and the clear jingle (which plays in real time) run until the clear writes the save, then the
// change back to the map. Keeps 06-dance-panel.bmp and 07-dance-entered.bmp. False if no save is written.
bool DanceToTheClear(Play& p, const std::vector<uint8_t>& marks);
// The game's record as the save in the module's folder holds it, over the stages of its sample data.
bool ReadTheSave(const TempFolder& folder, CommParamType* record);

// Runs right until done(the frame) holds, jumping the gaps and swinging the sword. False if done never held.
bool RunRight(Play& p, const std::function<bool(const View&)>& done);
// Runs right from where the player is to the stage's right end, where the camera stops and the player
// passes the door's column on screen.
bool RunToTheStageEnd(Play& p);
// With the camera at the stage's right end the player walks to the door and stops. False if it does not
// get there.
bool WalkToTheDoor(Play& p);
