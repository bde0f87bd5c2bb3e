/*
 * Checks that physics components written as JSON become working components with the right field
 * values. The text goes through the content database into a template, the template is instantiated
 * in the fixture's engine, and the result is examined both field by field and by stepping and
 * raycasting. A failed parse shows up in the database's error list.
 */
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace
{
// Colliders, bodies and joints as content writes them.
class PhysicsContentTest : public PhysicsFixture
{
public:
    // Google Test builds a new fixture for each test while the registry is global, so registration
    // can run repeatedly against the same registry.
    PhysicsContentTest() { Engine::RegisterEngineTypes(Engine::TypeRegistry::Global()); }

    std::shared_ptr<const Engine::Template> Parse(const std::string& text)
    {
        return database.ParseTemplate(text, "test/ragdoll.json");
    }

    Engine::ContentDatabase database{LONGSHOT_CONTENT_DIR};
};

TEST_F(PhysicsContentTest, ARagdollTemplateBuildsBodiesCollidersAndJoints)
{
    auto ragdoll = Parse(R"({
        "name": "Hips", "transform": {"position": [0, 5, 0]},
        "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true, "mass": 3, "constraints": "FreezeRotation"}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": "Z"}}],
        "children": [{"name": "Arm", "transform": {"position": [0, -1, 0]}, "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.2, "isTrigger": false}},
            {"type": "Rigidbody", "fields": {}},
            {"type": "CharacterJoint", "fields": {
                "connectedBody": {"ref": "", "component": "Rigidbody"}, "anchor": [0, 1, 0],
                "swingLimit": 30}}]}]})");
    // Calling front() on an empty list is undefined, so the message asks for the first error only
    // if there is one.
    ASSERT_TRUE(ragdoll) << (database.Errors().empty() ? "" : database.Errors().front().ToString());
    Engine::SceneObject* hips = Engine::Instantiate(engine, *ragdoll);
    ASSERT_NE(hips, nullptr);

    auto* body = hips->GetComponent<Engine::Rigidbody>();
    auto* capsule = hips->GetComponent<Engine::CapsuleCollider>();
    ASSERT_TRUE(body && capsule);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->constraints, Engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(capsule->direction, Engine::CapsuleCollider::Direction::Z);
    auto* joint = hips->GetTransform().Find("Arm")->GetSceneObject().GetComponent<Engine::CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    // The joint sits on the arm, and its reference must resolve to the very body found on the
    // root.
    EXPECT_EQ(joint->connectedBody.Get(), body);

    // One second of simulation. The hips are kinematic and stay put while the arm hangs from them.
    // Its anchor, 1 above the arm's centre at y = 4, falls on the hips' centre at y = 5.
    Frames(50);
    EXPECT_TRUE(joint->IsHolding());
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast({0, 5, -10}, {0, 0, 1}, 20.0f, Engine::LayerMask::All(), hit));
    EXPECT_EQ(hit.collider, capsule);
    // A capsule of height 3 along z ends at z = -1.5, which is 8.5 from the ray's start at -10.
    // Had the direction been lost, the ray would meet its side of radius 0.25 at 9.75.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(PhysicsContentTest, AnUnknownCapsuleDirectionIsNamedInTheError)
{
    Engine::LogCapture capture;
    // The returned template is dropped because the error list is what matters here.
    Parse(R"({"name": "Bad", "components": [
        {"type": "CapsuleCollider", "fields": {"direction": "W"}}]})");
    ASSERT_FALSE(database.Errors().empty());
    const std::string message = database.Errors().front().ToString();
    // The message has to list the accepted values, not merely reject the bad one.
    EXPECT_NE(message.find("X, Y, Z"), std::string::npos) << message;
}
} // namespace
