/*
 * Turns a scene id into a newly allocated scene object, which the caller then owns.
 */
#include "SceneFactory.h"

#include <new>

#include "SC_End.h"
#include "SC_Ending.h"
#include "SC_Gallery.h"
#include "SC_GameMain.h"
#include "SC_GameOver.h"
#include "SC_GameStart.h"
#include "SC_Init.h"
#include "SC_StageSelect.h"
#include "SC_TalkEvent.h"
#include "SC_Title.h"
#include "SC_Tutorial.h"

// A failed allocation and an id without a case both give nullptr, so the caller has to check the
// result.
WPGM006_SceneBase* NewScene(SceneEnum id) {
  switch (id) {
    case SCENE_INIT:
      return new (std::nothrow) SC_Init();
    case SCENE_TITLE:
      return new (std::nothrow) SC_Title();
    case SCENE_TUTORIAL:
      return new (std::nothrow) SC_Tutorial();
    case SCENE_GAMESTART:
      return new (std::nothrow) SC_GameStart();
    // One class serves both ids, so the id is passed on to tell it which was asked for; the stage
    // select below does the same.
    case SCENE_GAMEMAIN:
    case SCENE_GAMEMAIN_RETRY:
      return new (std::nothrow) SC_GameMain(id);
    case SCENE_STAGESELECT:
    case SCENE_STAGESELECT_BACK:
      return new (std::nothrow) SC_StageSelect(id);
    case SCENE_GAMEOVER:
      return new (std::nothrow) SC_GameOver();
    case SCENE_GALLERY:
      return new (std::nothrow) SC_Gallery();
    case SCENE_TALKEVENT:
      return new (std::nothrow) SC_TalkEvent();
    case SCENE_ENDING:
      return new (std::nothrow) SC_Ending();
    case SCENE_END:
      return new (std::nothrow) SC_End();
    default:
      return nullptr;
  }
}
