/*
 * Checks how live object trees are made, both from loaded templates and by copying objects that
 * already exist. InstantiateTest loads JSON templates and checks nesting, overrides, references,
 * local pose and the moment OnCreate runs. InstantiateObjectTest builds a small tree by hand and
 * copies it, once whole and also through one of its components. Both follow the same rule for
 * references: one that points inside the tree has to lead to the matching part of the new tree.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace
{
using ContentFixture::Health;
using ContentFixture::Pointer;
using Engine::SceneObject;
using Engine::Transform;

// enemy.json: a Health root whose Head points back at the root. squad.json
// nests it twice, overriding values, an object flag and a reference.
class InstantiateTest : public TestWorld
{
protected:
    InstantiateTest()
    {
        // An empty ref path means the root of the template it is written in, so Head's two
        // references lead to Enemy.
        dir.Write("enemy.json", R"({
            "name": "Enemy", "components": [{"type": "Health", "fields": {"health": 100}}],
            "children": [{"name": "Head", "components": [
                {"type": "Pointer", "fields": {"health": {"ref": ""}, "target": {"ref": ""}}}]}]})");
        // References are paths of names from Squad, and "Grunt/Head" reaches into a nested
        // template. A component may be named, as for health, or left to the field's type, as in
        // list. Override keys are paths too, counted from the nested root, so "" is Leader itself
        // and "Head" its child.
        dir.Write("squad.json", R"({
            "name": "Squad",
            "components": [{"type": "Pointer", "fields": {
                "health": {"ref": "Leader", "component": "Health"},
                "list": [{"ref": "Leader"}, {"ref": "Grunt"}],
                "anchor": {"ref": "Grunt/Head"},
                "links": [{"object": {"ref": "Grunt/Head"}, "label": "grunt head"}]}}],
            "children": [
                {"template": "enemy.json", "name": "Leader", "overrides": {
                    "": {"Health": {"health": 250}},
                    "Head": {"active": false, "Pointer": {"target": {"ref": "Grunt"}}}}},
                {"template": "enemy.json", "name": "Grunt", "transform": {"position": [1, 2, 3]}}]})");
        // Files are read when asked for, so tests can go on writing templates after this.
        database = dir.Database();
    }
    // The objects are destroyed before the members and the engine in the base class.
    ~InstantiateTest() override { DestroyAllObjects(); }

    ContentDir dir;
    std::shared_ptr<Engine::ContentDatabase> database;
};

// Borrowed pointers into one instantiated squad, valid as long as that tree lives.
struct Squad
{
    SceneObject* root;
    SceneObject* leader;
    SceneObject* grunt;
    SceneObject* leaderHead;
    SceneObject* gruntHead;
};

// Looks the parts up by name below root. The results of Find are used unchecked, so root has to
// come from squad.json or have the same names.
Squad Parts(SceneObject* root)
{
    Transform& t = root->GetTransform();
    return {root, &t.Find("Leader")->GetSceneObject(), &t.Find("Grunt")->GetSceneObject(),
            &t.Find("Leader/Head")->GetSceneObject(), &t.Find("Grunt/Head")->GetSceneObject()};
}

TEST_F(InstantiateTest, NestedTemplateTwiceGivesTwoIndependentTreesWithTheirOwnReferences)
{
    auto squad = database->LoadTemplate("squad.json");
    ASSERT_NE(squad, nullptr) << ::testing::PrintToString(ErrorTexts(database->Errors()));

    SceneObject* first = Engine::Instantiate(engine, *squad);
    SceneObject* second = Engine::Instantiate(engine, *squad);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // Each tree is checked once as self and once as other, so a reference that leaks in either
    // direction is caught.
    for (auto [self, other] :
         {std::pair{Parts(first), Parts(second)}, std::pair{Parts(second), Parts(first)}})
    {
        auto* pointer = self.root->GetComponent<Pointer>();
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->health.Get(), self.leader->GetComponent<Health>());
        ASSERT_EQ(pointer->list.size(), 2u);
        EXPECT_EQ(pointer->list[0].Get(), self.leader->GetComponent<Health>());
        EXPECT_EQ(pointer->list[1].Get(), self.grunt->GetComponent<Health>());
        EXPECT_EQ(pointer->anchor.Get(), &self.gruntHead->GetTransform());
        ASSERT_EQ(pointer->links.size(), 1u);
        EXPECT_EQ(pointer->links[0].object.Get(), self.gruntHead);
        EXPECT_EQ(pointer->links[0].label, "grunt head");
        // The two trees are equal in content, so comparing with the other leader shows that the
        // reference was not shared.
        EXPECT_NE(pointer->health.Get(), other.leader->GetComponent<Health>());

        // Overrides reach only the instance they were written on.
        EXPECT_FLOAT_EQ(self.leader->GetComponent<Health>()->health, 250.0f);
        // Both come from enemy.json with health 100; only Leader was given 250.
        EXPECT_FLOAT_EQ(self.grunt->GetComponent<Health>()->health, 100.0f);
        EXPECT_FALSE(self.leaderHead->IsActiveSelf());
        EXPECT_TRUE(self.gruntHead->IsActiveSelf());
        // The transform written beside "template" places the nested root inside the squad.
        EXPECT_EQ(self.grunt->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));

        // The nested template's own references point inside its instance...
        auto* gruntHead = self.gruntHead->GetComponent<Pointer>();
        // The empty path was written in enemy.json, where it means Enemy, and that object is Grunt
        // here.
        EXPECT_EQ(gruntHead->health.Get(), self.grunt->GetComponent<Health>());
        EXPECT_EQ(gruntHead->target.Get(), self.grunt);
        // ...and an overridden reference counts from the squad's root.
        EXPECT_EQ(self.leaderHead->GetComponent<Pointer>()->target.Get(), self.grunt);
    }

    // OnCreate ran before Instantiate returned, with references already set;
    // the inactive head has not been created yet.
    EXPECT_EQ(first->GetComponent<Pointer>()->healthSetAtCreate, true);
    // Exactly one call: OnCreate neither waits for a later step nor runs twice.
    EXPECT_EQ(Parts(first).leader->GetComponent<Health>()->created, 1);
    EXPECT_TRUE(Parts(first).gruntHead->GetComponent<Pointer>()->healthSetAtCreate);
    // The flag is false because OnCreate has not run on the inactive head, not because its
    // reference is missing.
    EXPECT_FALSE(Parts(first).leaderHead->GetComponent<Pointer>()->healthSetAtCreate);

    // A change to one tree leaves the other and the template alone.
    Parts(first).grunt->GetComponent<Health>()->health = 1.0f;
    EXPECT_FLOAT_EQ(Parts(second).grunt->GetComponent<Health>()->health, 100.0f);
    // Made after the change above, so a value of 1 here would mean that instances write through to
    // the template.
    SceneObject* third = Engine::Instantiate(engine, *squad);
    EXPECT_FLOAT_EQ(Parts(third).grunt->GetComponent<Health>()->health, 100.0f);
}

// Overriding a list of references replaces the nested template's list
// whole: no entry of the old list may survive into the new one.
TEST_F(InstantiateTest, OverriddenReferenceListReplacesTheNestedOne)
{
    // Both lists start out full of references to Pair itself, so a leftover entry would show up as
    // a non-null value.
    dir.Write("pair.json", R"({"name": "Pair", "components": [{"type": "Health"},
        {"type": "Pointer", "fields": {"list": [{"ref": ""}, {"ref": ""}],
                                       "links": [{"object": {"ref": ""}, "label": "old"}]}}]})");
    // The list shrinks from two entries to one in the first child and grows to three in the
    // second. Paths in an override count from Outer, so "" means Outer here and not Pair; that is
    // why Outer has a Health.
    dir.Write("outer.json", R"({"name": "Outer", "components": [{"type": "Health"}], "children": [
        {"template": "pair.json", "name": "Shrunk", "overrides": {"": {"Pointer": {"list": [null], "links": [{"label": "new"}]}}}},
        {"template": "pair.json", "name": "Grown", "overrides": {"": {"Pointer": {"list": [null, {"ref": ""}, {"ref": "Shrunk"}]}}}}]})");
    auto outer = database->LoadTemplate("outer.json");
    ASSERT_NE(outer, nullptr) << ::testing::PrintToString(ErrorTexts(database->Errors()));
    SceneObject* root = Engine::Instantiate(engine, *outer);
    const auto& shrunk = root->GetTransform().Find("Shrunk")->GetSceneObject();
    const auto& grown = root->GetTransform().Find("Grown")->GetSceneObject();

    const auto& shrunkList = shrunk.GetComponent<Pointer>()->list;
    ASSERT_EQ(shrunkList.size(), 1u);
    // The replaced entry pointed at Shrunk's own Health. Null shows that it is gone and was not
    // resolved again.
    EXPECT_EQ(shrunkList[0].Get(), nullptr);
    // A list element written without a field starts from the default, not
    // from the element it replaces.
    const auto& links = shrunk.GetComponent<Pointer>()->links;
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].label, "new");
    EXPECT_EQ(links[0].object.Get(), nullptr);
    // Grown overrides list but not links, so its link still leads to its own root.
    EXPECT_EQ(grown.GetComponent<Pointer>()->links[0].object.Get(), &grown);
    const auto& grownList = grown.GetComponent<Pointer>()->list;
    ASSERT_EQ(grownList.size(), 3u);
    EXPECT_EQ(grownList[0].Get(), nullptr);
    // Outer's Health and not Grown's, because the empty path was written in outer.json.
    EXPECT_EQ(grownList[1].Get(), root->GetComponent<Health>());
    EXPECT_EQ(grownList[2].Get(), shrunk.GetComponent<Health>());
}

TEST_F(InstantiateTest, TemplateUnderAParentKeepsItsLocalPoseAndInactiveRootWaits)
{
    // The root is inactive and its component is also disabled, so the test can tell the two states
    // apart.
    dir.Write("crate.json", R"({"name": "Crate", "active": false,
        "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "components": [{"type": "Health", "enabled": false}]})");
    auto crate = database->LoadTemplate("crate.json");
    ASSERT_NE(crate, nullptr);
    SceneObject& holder = CreateObject("Holder");
    // The offset makes a wrong use of the pose visible: if position were taken as a world
    // position, the local one would be (-10, 1, 0) and not (0, 1, 0).
    holder.GetTransform().SetPosition({10, 0, 0});

    SceneObject* root = Engine::Instantiate(*crate, holder.GetTransform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().GetParent(), &holder.GetTransform());
    EXPECT_EQ(root->GetTransform().GetLocalPosition(), glm::vec3(0, 1, 0));
    // The angle is read back from a stored rotation, so it is compared with a tolerance.
    EXPECT_NEAR(root->GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(root->GetTransform().GetLocalScale(), glm::vec3(2, 2, 2));
    auto* health = root->GetComponent<Health>();
    EXPECT_FALSE(health->IsEnabled());
    // OnCreate waits for as long as the object is inactive.
    EXPECT_EQ(health->created, 0);
    root->SetActive(true);
    // Activating the object is enough. The component is still disabled, and that does not hold
    // OnCreate back.
    EXPECT_EQ(health->created, 1);
}

TEST_F(InstantiateTest, TypedTemplateReferenceReturnsTheRootComponent)
{
    dir.Write("bullet.json",
              R"({"name": "Bullet", "components": [{"type": "Health", "fields": {"health": 3}}]})");
    dir.Write("gun.json",
              R"({"name": "Gun", "components": [{"type": "Gun", "fields": {"bullet": "bullet.json"}}]})");
    auto gun = database->LoadTemplate("gun.json");
    ASSERT_NE(gun, nullptr) << ::testing::PrintToString(ErrorTexts(database->Errors()));
    // Taken from the template's prototype, so no gun is ever instantiated. The reference stays
    // valid because gun keeps the template alive.
    const auto& bullet = static_cast<ContentFixture::Gun*>(gun->Components()[0].prototype.get())->bullet;

    // A TemplateRef<Health> yields the Health on the new root, not the object, so the caller needs
    // no lookup.
    Health* shot = Engine::Instantiate(engine, bullet);
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->health, 3.0f);
    EXPECT_EQ(shot->GetSceneObject().GetName(), "Bullet");
}

// A live tree: Root(Pointer) -> Body(Health), pointing in at Body and out at
// a bystander that is not copied.
class InstantiateObjectTest : public TestWorld
{
protected:
    InstantiateObjectTest()
    {
        // This fixture has no ContentDir to register the types, and copying leaves out a component
        // whose type is not registered.
        ContentFixture::Register();
        root = &CreateObject("Root");
        body = &CreateObject("Body", root);
        bystander = &CreateObject("Bystander");
        // Root is away from the origin and Body has a local offset, so world and local positions
        // differ and both can be checked in the copy.
        root->GetTransform().SetPosition({5, 0, 0});
        body->GetTransform().SetLocalPosition({0, 1, 0});
        health = body->AddComponent<Health>();
        health->health = 42.0f;
        // Disabled on purpose, to see that the copy takes over the enabled state.
        health->SetEnabled(false);
        pointer = root->AddComponent<Pointer>();
        pointer->health = health;
        pointer->target = bystander;
        pointer->anchor = &body->GetTransform();
        // The null entry has to survive in its place, so that list positions mean the same in the
        // copy.
        pointer->list = {health, nullptr};
        // One record points into the tree and one out of it, which tests both outcomes inside a
        // list of records.
        pointer->links = {{root, "self"}, {bystander, "outside"}};
    }
    ~InstantiateObjectTest() override { DestroyAllObjects(); }

    SceneObject* root;
    SceneObject* body;
    SceneObject* bystander;
    Health* health;
    Pointer* pointer;
};

// Covers each kind of reference Pointer has. Those to Root, Body or their components have to move
// to the copy, and those to Bystander stay as they are.
TEST_F(InstantiateObjectTest, RemapsReferencesIntoTheTreeAndKeepsOutsideOnes)
{
    SceneObject* copy = Engine::Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    SceneObject* copyBody = &copy->GetTransform().Find("Body")->GetSceneObject();
    auto* copyPointer = copy->GetComponent<Pointer>();
    auto* copyHealth = copyBody->GetComponent<Health>();
    ASSERT_NE(copyPointer, nullptr);
    ASSERT_NE(copyHealth, nullptr);

    EXPECT_EQ(copyPointer->health.Get(), copyHealth);
    EXPECT_EQ(copyPointer->anchor.Get(), &copyBody->GetTransform());
    EXPECT_EQ(copyPointer->target.Get(), bystander);
    ASSERT_EQ(copyPointer->list.size(), 2u);
    EXPECT_EQ(copyPointer->list[0].Get(), copyHealth);
    EXPECT_EQ(copyPointer->list[1].Get(), nullptr);
    ASSERT_EQ(copyPointer->links.size(), 2u);
    EXPECT_EQ(copyPointer->links[0].object.Get(), copy);
    EXPECT_EQ(copyPointer->links[1].object.Get(), bystander);
    EXPECT_EQ(copyPointer->links[1].label, "outside");

    EXPECT_FLOAT_EQ(copyHealth->health, 42.0f);
    EXPECT_FALSE(copyHealth->IsEnabled());
    // One call for the copy itself, made even though the component is disabled.
    EXPECT_EQ(copyHealth->created, 1);
    // References are remapped before OnCreate runs, so it can already use them.
    EXPECT_TRUE(copyPointer->healthSetAtCreate);
    // No parent: the copy sits where the source sits in the world.
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(5, 0, 0));
    // Children keep their local pose, and their world position follows from the copied root.
    EXPECT_EQ(copyBody->GetTransform().GetLocalPosition(), glm::vec3(0, 1, 0));
    // The source is untouched.
    EXPECT_EQ(pointer->health.Get(), health);
    // Still only Body: the copy was not attached below its source.
    EXPECT_EQ(root->GetTransform().GetChildCount(), 1);
}

// Instantiating a component copies the whole object tree it sits on and returns the counterpart of
// that component in the copy.
TEST_F(InstantiateObjectTest, ComponentCopyReturnsTheMatchingComponentAndMayGoUnderItsSource)
{
    // Copying a tree into itself must copy the tree as it was, once.
    Health* copy = Engine::Instantiate(*health, &body->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, health);
    EXPECT_EQ(copy->GetSceneObject().GetTransform().GetParent(), &body->GetTransform());
    // Only the copy is new here. If copying also walked into the child it had just added, the tree
    // would keep growing.
    EXPECT_EQ(body->GetTransform().GetChildCount(), 1);
    EXPECT_FLOAT_EQ(copy->health, 42.0f);

    // Body lies inside Root, so the source contains its own destination. By now it is Root with
    // Body and a second Body below that.
    Pointer* pointerCopy = Engine::Instantiate(*pointer, &body->GetTransform());
    ASSERT_NE(pointerCopy, nullptr);
    // The copy keeps its source's name with nothing added.
    EXPECT_EQ(pointerCopy->GetSceneObject().GetName(), "Root");
    // The copied tree includes Body and its new child; the copy's reference
    // goes to the copied Body's Health, not the original.
    EXPECT_NE(pointerCopy->health.Get(), health);
    // Goes from the referenced Health to its object and then to that object's parent, which has to
    // be the copied Root. The inner Body also has a Health, but its parent is the outer Body, so a
    // reference to the wrong one fails here.
    EXPECT_EQ(&pointerCopy->health->GetSceneObject().GetTransform().GetParent()->GetSceneObject(),
              &pointerCopy->GetSceneObject());
}

TEST_F(InstantiateObjectTest, UnregisteredComponentIsLeftOutWithAWarning)
{
    // It has no Describe and is not registered, so copying has no list of its fields to go by.
    struct Unlisted : Engine::Component
    {
    };
    root->AddComponent<Unlisted>();
    SceneObject* copy = Engine::Instantiate(*root);
    // Only this component is dropped; the rest of the object is still copied.
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_NE(copy->GetComponent<Pointer>(), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "is not a registered content type"));
}
} // namespace
