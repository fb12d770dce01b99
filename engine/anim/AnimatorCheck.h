#pragma once
// The content checker's part for animators.
//
// Reads every animator under content/animators/ and every clip under content/animators/clips/,
// so their errors are found even where no object uses them yet. Then, for every Animator on the
// objects the loader has built as assets (run it after ContentLoader::CheckAll), checks what
// depends on the object: that each node its clips move is below it, and that for each event
// some component of its object has the operation, with arguments that fit (and, when the event
// calls the animator itself, names one of its triggers, states or parameters). Throws a
// ContentError naming the animator or clip file and the JSON pointer inside it.
namespace fl {

class ContentLoader;
class World;

void CheckAnimators(ContentLoader& loader, World& world);

}  // namespace fl
