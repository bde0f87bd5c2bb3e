#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine
{
namespace
{
PhysicsWorld* s_current = nullptr;

// Rays and sweeps are clipped to this length so Bullet's float maths stays sane.
constexpr float MaxQueryDistance = 100000.0f;
// Shapes closer than this count as touching (the usual contact offset), so a
// body resting on the ground does not flicker between enter and exit.
constexpr float TouchDistance = 0.01f;
// A mover that travels further than this in one step is swept, so that it
// cannot skip a thin trigger between two steps.
constexpr float SweepDistance = 0.05f;

btVector3 ToBt(glm::vec3 v)
{
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v)
{
    return glm::vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(glm::quat q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::quat ToGlm(const btQuaternion& q)
{
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
bool IsFinite(glm::vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IdLess(ObjectId a, ObjectId b)
{
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

std::uint32_t LayerBit(int layer)
{
    return layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u;
}

// Bullet's per-second damping factor that removes `drag` of the velocity per
// second when applied in steps of dt, as the engine's drag is defined.
btScalar DampingFor(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}
} // namespace

// The world's records live in their own namespace: nothing outside this file names them.
namespace PhysicsWorldDetail
{
struct ColliderEntry;
struct BodyEntry;

// What a Bullet object's user pointer names: a collider on its own, or a
// rigid body whose compound shape holds colliders.
struct Handle
{
    ColliderEntry* collider = nullptr;
    BodyEntry* body = nullptr;
};

struct ColliderEntry
{
    Collider* collider = nullptr;
    ObjectId id;
    // Order of registration: everything that must be repeatable sorts by it,
    // since object ids depend on what other engines in the process freed.
    std::uint64_t serial = 0;
    bool live = false;
    // Switched off with its Bullet object and shape kept, out of Bullet's
    // world until it is switched on again.
    bool parked = false;
    bool inWorld = false; // the object is in Bullet's world
    bool built = false;

    BodyEntry* body = nullptr; // attached, registered rigid body
    Transform* parent = nullptr;
    std::uint32_t epoch = 0;

    ColliderShape shape;
    glm::vec3 scale{1.0f};
    bool trigger = false;
    int layer = 0;
    // The scaled shape, for exact ray tests.
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float halfSegment = 0.0f;
    int axis = 1;
    float thickness = 1.0f;                             // smallest width of the shape
    btTransform sweepFrom = btTransform::getIdentity(); // for parts of a kinematic compound
    btTransform sweepTo = btTransform::getIdentity();

    std::unique_ptr<btCollisionShape> btShape;
    // Set when the collider stands alone in the world: no rigid body, or a
    // trigger (triggers never join a compound, so they cannot push anything).
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1; // place in the body's compound otherwise

    glm::mat4 matrix{0.0f};
    bool poseChanged = false;
    bool warnedPose = false;
    btTransform pose = btTransform::getIdentity();     // world pose of the shape, centre included
    btTransform stepPose = btTransform::getIdentity(); // pose at the last step
    bool hasStepPose = false;

    Handle handle;
};

struct BodyEntry
{
    Rigidbody* rigidbody = nullptr;
    ObjectId id;
    std::uint64_t serial = 0;
    bool live = false;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children; // solid colliders of the compound, in id order
    bool compoundDirty = true;
    bool inWorld = false;

    bool kinematic = false;
    float mass = -1.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    float dampingStep = -1.0f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    std::uint32_t layerBits = 0;

    glm::mat4 matrix{0.0f};
    bool warnedPose = false;
    btTransform stepPose = btTransform::getIdentity();
    bool hasStepPose = false;
    glm::vec3 preStepVelocity{0.0f};
    int depth = 0;

    Handle handle;
};
// A broadphase tree node waiting in a ray walk, with where the ray enters it.
struct RayVisit
{
    const btDbvtNode* node;
    float entry;
};

struct JointEntry
{
    CharacterJoint* joint = nullptr;
    bool live = false;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
};
} // namespace PhysicsWorldDetail

using PhysicsWorldDetail::BodyEntry;
using PhysicsWorldDetail::ColliderEntry;
using PhysicsWorldDetail::Handle;
using PhysicsWorldDetail::JointEntry;
using PhysicsWorldDetail::RayVisit;

namespace
{
struct ContactData
{
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // towards collider a
    float separation = 0.0f;
};

// A touching pair of colliders, a registered before b.
struct Pair
{
    std::uint64_t serialA = 0, serialB = 0;
    ObjectId a, b;
    ObjectId bodyA, bodyB;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    bool trigger = false;
    bool entered = false;
    glm::vec3 relativeVelocity{0.0f}; // of a relative to b
    std::array<ContactData, Collision::MaxContacts> contacts{};
    int contactCount = 0;
};

bool PairLess(const Pair& x, const Pair& y)
{
    return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
}

bool SameKey(const Pair& x, const Pair& y)
{
    return x.serialA == y.serialA && x.serialB == y.serialB;
}

bool SerialLess(const ColliderEntry* x, const ColliderEntry* y)
{
    return x->serial < y->serial;
}

// One contact point found in the manifolds, before pairs are merged.
struct ContactRecord
{
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    ContactData data;
};

enum class ContactEvent
{
    Enter,
    Exit,
    Pass, // entered and left within one step (a swept fast mover)
};

struct PendingEvent
{
    ContactEvent kind;
    Pair pair;
};
} // namespace

struct PhysicsWorld::Impl
{
    explicit Impl(Engine& e);
    ~Impl();

    // --- Bullet ---
    struct FilteringDispatcher : btCollisionDispatcher
    {
        FilteringDispatcher(btCollisionConfiguration* config, Impl* owner)
            : btCollisionDispatcher(config), impl(owner)
        {
        }
        Impl* impl;
        btManifoldArray scratch;
    };
    struct OverlapFilter : btOverlapFilterCallback
    {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    Engine& engine;
    btDefaultCollisionConfiguration configuration;
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    OverlapFilter overlapFilter;
    btEmptyShape emptyShape;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // --- registry ---
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<int> freeColliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<int> freeBodies;
    std::vector<std::unique_ptr<JointEntry>> joints;
    std::vector<int> freeJoints;
    std::vector<BodyEntry*> bodyOrder; // parents before children, for write-back
    bool bodyOrderDirty = true;
    std::uint64_t nextSerial = 1;
    std::uint32_t epoch = 1; // bumped when bodies come or go: colliders look again for theirs
    // A joint may take hold: one was registered, or a body joined Bullet. A
    // joint waits for its bodies, and a level of ragdolls keeps thousands
    // waiting, so they are looked at again only then.
    bool jointsMayBuild = true;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::pair<ObjectId, ObjectId>> ignoredPairs; // sorted, first < second
    bool shutDown = false;
    bool needsSync = true;
    int dispatchDepth = 0;
    int syncedFrame = -1;
    float lastStepDelta = 0.02f;

    // --- contacts ---
    std::vector<Pair> pairs; // touching after the last step, sorted
    std::vector<Pair> fresh;
    std::vector<ContactRecord> records;
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> swept;
    std::vector<PendingEvent> events;
    std::vector<ColliderEntry*> movers;
    std::vector<RayVisit> rayStack;
    // Pairs a collider leaves when switched off; a stack, since an exit
    // callback may switch off another collider while its own are delivered.
    std::vector<Pair> leaving;
    int addedSinceOptimize = 0;
    std::size_t parkedColliders = 0;

    // --- registry operations ---
    ColliderEntry& NewCollider(Collider& collider);
    bool Revive(Collider& collider);
    void Release(ColliderEntry& e, int slot);
    BodyEntry& NewBody(Rigidbody& rigidbody);
    void TearDown(ColliderEntry& e);
    void DestroyBody(BodyEntry& b);
    void DetachAll();
    BodyEntry* BodyFor(const Rigidbody* rigidbody) const;
    void BuildJoints();
    void BuildJoint(JointEntry& j);
    void DropJoint(JointEntry& j);
    void DropJointsOf(const BodyEntry& b);
    BodyEntry* FindBody(const Collider& collider);

    // --- synchronisation ---
    void EnsureSynced();
    void Sync(bool forStep);
    void SyncCollider(ColliderEntry& e);
    void SyncBody(BodyEntry& b, bool forStep);
    std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, glm::vec3 scale) const;
    static void MeasureShape(ColliderEntry& e);
    void RebuildCompound(BodyEntry& b);
    void ConfigureBody(BodyEntry& b);
    void ReAdd(BodyEntry& b);
    void Enter(BodyEntry& b);
    btTransform BodyPose(const BodyEntry& b) const;
    void UpdateChildPoses(BodyEntry& b, bool bodyMoved);
    void SortBodies();

    // --- stepping ---
    void Step(float dt);
    void ApplyPending(BodyEntry& b, float dt);
    void SweepMovers();
    static bool NeedsSweep(const ColliderEntry& e, const btTransform& from, const btTransform& to);
    void Sweep(ColliderEntry& mover, const btConvexShape& shape, const btTransform& from,
               const btTransform& to);
    void WriteBack();
    void GatherContacts();
    void BuildEvents();
    void Dispatch(const PendingEvent& event);
    void DeliverExitsOf(ColliderEntry& e);

    // --- filtering ---
    bool PairAllowed(const ColliderEntry& x, const ColliderEntry& y) const;
    bool ObjectsMayTouch(const Handle& x, const Handle& y) const;
    bool IsIgnored(ObjectId x, ObjectId y) const;
    static ColliderEntry* ResolveChild(const btCollisionObject* object, int childIndex);
    static BodyEntry* BodyOf(const Handle& h) { return h.body ? h.body : h.collider->body; }
    bool HitTriggers(QueryTriggerInteraction triggers) const;
};

// ---------------------------------------------------------------------------
// Construction

PhysicsWorld::Impl::Impl(Engine& e)
    : engine(e), dispatcher(&configuration, this), world(&dispatcher, &broadphase, &solver, &configuration)
{
    world.setGravity(ToBt(gravity));
    // Static colliders move only when we move them, and then we update them ourselves.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&overlapFilter);
    dispatcher.setNearCallback(&Impl::NearCallback);
    colliders.reserve(256);
    bodies.reserve(64);
    pairs.reserve(256);
    fresh.reserve(256);
    records.reserve(1024);
    events.reserve(256);
    swept.reserve(64);
    movers.reserve(256);
    rayStack.reserve(128);
    leaving.reserve(64);
}

PhysicsWorld::Impl::~Impl()
{
    DetachAll();
}

// The library's memory is routed to the pool before the world makes anything.
PhysicsWorld::PhysicsWorld(Engine& engine) : _impl((BulletMemory::Install(), std::make_unique<Impl>(engine)))
{
    s_current = this;
}

PhysicsWorld::~PhysicsWorld()
{
    _impl->DetachAll();
    if (s_current == this)
        s_current = nullptr;
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine)
{
    if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>())
        return *world;
    return engine.AddSystem<PhysicsWorld>(FramePhase::FixedStep, engine);
}

PhysicsWorld* PhysicsWorld::Current()
{
    return s_current;
}

void PhysicsWorld::Run(Engine& engine)
{
    Step(engine.time.fixedDeltaTime);
}

void PhysicsWorld::Shutdown(Engine& /*engine*/)
{
    // The scene goes next; its colliders must find no world to talk to.
    _impl->DetachAll();
    _impl->shutDown = true;
}

void PhysicsWorld::Step(float deltaTime)
{
    if (_impl->shutDown)
        return;
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime))
    {
        Log::Warning("PhysicsWorld::Step: the step must be a positive time, got {}", deltaTime);
        return;
    }
    _impl->Step(deltaTime);
}

void PhysicsWorld::SyncTransforms()
{
    if (!_impl->shutDown)
        _impl->Sync(false);
}

glm::vec3 PhysicsWorld::GetGravity() const
{
    return _impl->gravity;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity)
{
    if (!IsFinite(gravity))
    {
        Log::Warning("PhysicsWorld::SetGravity: ignored a non-finite gravity");
        return;
    }
    _impl->gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (auto& b : _impl->bodies)
        if (b->live && b->body && b->useGravity)
            b->body->setGravity(ToBt(gravity));
}

std::size_t PhysicsWorld::ColliderCount() const
{
    return _impl->colliders.size() - _impl->freeColliders.size() - _impl->parkedColliders;
}

std::size_t PhysicsWorld::BodyCount() const
{
    return _impl->bodies.size() - _impl->freeBodies.size();
}

std::size_t PhysicsWorld::ContactCount() const
{
    return _impl->pairs.size();
}

// ---------------------------------------------------------------------------
// Registry

ColliderEntry& PhysicsWorld::Impl::NewCollider(Collider& collider)
{
    int slot;
    if (!freeColliders.empty())
    {
        slot = freeColliders.back();
        freeColliders.pop_back();
    }
    else
    {
        slot = static_cast<int>(colliders.size());
        colliders.push_back(std::make_unique<ColliderEntry>());
    }
    ColliderEntry& e = *colliders[static_cast<std::size_t>(slot)];
    e = ColliderEntry{};
    e.collider = &collider;
    e.id = collider.Id();
    e.serial = nextSerial++;
    e.live = true;
    e.handle.collider = &e;
    collider._slot = slot;
    return e;
}

BodyEntry& PhysicsWorld::Impl::NewBody(Rigidbody& rigidbody)
{
    int slot;
    if (!freeBodies.empty())
    {
        slot = freeBodies.back();
        freeBodies.pop_back();
    }
    else
    {
        slot = static_cast<int>(bodies.size());
        bodies.push_back(std::make_unique<BodyEntry>());
    }
    BodyEntry& b = *bodies[static_cast<std::size_t>(slot)];
    b = BodyEntry{};
    b.rigidbody = &rigidbody;
    b.id = rigidbody.Id();
    b.serial = nextSerial++;
    b.live = true;
    b.handle.body = &b;
    rigidbody._slot = slot;
    return b;
}

void PhysicsWorld::Register(Collider& collider)
{
    if (_impl->shutDown || collider._world == this)
        return;
    _impl->needsSync = true;
    if (collider._parkedIn == this && _impl->Revive(collider))
    {
        collider._world = this;
        return;
    }
    if (collider._parkedIn)
        collider._parkedIn->Unregister(collider);
    if (collider._world)
        collider._world->Unregister(collider);
    _impl->NewCollider(collider);
    collider._world = this;
}

bool PhysicsWorld::Impl::Revive(Collider& collider)
{
    if (collider._slot < 0 || static_cast<std::size_t>(collider._slot) >= colliders.size())
        return false;
    ColliderEntry& e = *colliders[static_cast<std::size_t>(collider._slot)];
    if (!e.parked || e.collider != &collider)
        return false;
    e.parked = false;
    e.live = true;
    // Ordered as a fresh registration, as a collider switched on again always was.
    e.serial = nextSerial++;
    // The next sync puts it back where it now stands, without sweeping in from
    // where it was parked.
    e.hasStepPose = false;
    --parkedColliders;
    collider._parkedIn = nullptr;
    return true;
}

void PhysicsWorld::Park(Collider& collider)
{
    if (collider._world != this || collider._slot < 0)
    {
        Unregister(collider);
        return;
    }
    Impl& impl = *_impl;
    ColliderEntry& e = *impl.colliders[static_cast<std::size_t>(collider._slot)];
    // A part of a body's compound reshapes the body either way; only a
    // collider with a Bullet object of its own is kept.
    if (!e.object || e.childIndex >= 0)
    {
        Unregister(collider);
        return;
    }
    collider._world = nullptr;
    collider._parkedIn = this;
    e.live = false;
    e.parked = true;
    ++impl.parkedColliders;
    // Out of Bullet, so its pairs go and none are made while it is off; back
    // in, the broadphase finds all it overlaps, as for a new collider. The
    // proxy and tree nodes this takes come from the physics pool.
    if (e.inWorld)
        impl.world.removeCollisionObject(e.object.get());
    e.inWorld = false;
    impl.needsSync = true;
    impl.DeliverExitsOf(e);
}

void PhysicsWorld::Impl::Release(ColliderEntry& e, int slot)
{
    TearDown(e);
    retiredShapes.clear();
    if (e.parked)
        --parkedColliders;
    e.parked = false;
    e.live = false;
    e.collider = nullptr;
    freeColliders.push_back(slot);
    needsSync = true;
}

void PhysicsWorld::Unregister(Collider& collider)
{
    if (collider._parkedIn == this)
    {
        // Its pairs were left when it was parked.
        const int slot = collider._slot;
        collider._parkedIn = nullptr;
        collider._slot = -1;
        if (slot >= 0 && static_cast<std::size_t>(slot) < _impl->colliders.size())
        {
            ColliderEntry& e = *_impl->colliders[static_cast<std::size_t>(slot)];
            if (e.parked && e.collider == &collider)
                _impl->Release(e, slot);
        }
        return;
    }
    if (collider._world != this || collider._slot < 0)
    {
        collider._world = nullptr;
        collider._slot = -1;
        return;
    }
    Impl& impl = *_impl;
    ColliderEntry& e = *impl.colliders[static_cast<std::size_t>(collider._slot)];
    const int slot = collider._slot;
    collider._world = nullptr;
    collider._slot = -1;

    // Out of the simulation first, so that queries made by the exit
    // callbacks no longer see it.
    BodyEntry* owner = e.childIndex >= 0 ? e.body : nullptr;
    impl.TearDown(e);
    if (owner && owner->live && owner->body)
        impl.RebuildCompound(*owner);
    impl.retiredShapes.clear();
    e.live = false;
    e.collider = nullptr;
    impl.freeColliders.push_back(slot);
    impl.needsSync = true;
    impl.DeliverExitsOf(e);
}

void PhysicsWorld::Register(Rigidbody& body)
{
    if (_impl->shutDown || body._world == this)
        return;
    if (body._world)
        body._world->Unregister(body);
    _impl->NewBody(body);
    body._world = this;
    ++_impl->epoch;
    _impl->bodyOrderDirty = true;
    _impl->needsSync = true;
}

void PhysicsWorld::Unregister(Rigidbody& body)
{
    if (body._world != this || body._slot < 0)
    {
        body._world = nullptr;
        body._slot = -1;
        return;
    }
    Impl& impl = *_impl;
    const int slot = body._slot;
    BodyEntry& b = *impl.bodies[static_cast<std::size_t>(slot)];
    body._world = nullptr;
    body._slot = -1;
    // Its colliders stay and stand alone from the next sync on.
    for (auto& c : impl.colliders)
        if ((c->live || c->parked) && c->body == &b)
        {
            impl.TearDown(*c);
            c->body = nullptr;
        }
    impl.DestroyBody(b);
    b.live = false;
    b.rigidbody = nullptr;
    impl.freeBodies.push_back(slot);
    ++impl.epoch;
    impl.bodyOrderDirty = true;
    impl.needsSync = true;
}

void PhysicsWorld::Impl::TearDown(ColliderEntry& e)
{
    if (e.object)
    {
        if (e.inWorld)
            world.removeCollisionObject(e.object.get());
        e.object.reset();
    }
    e.inWorld = false;
    if (e.body && e.childIndex >= 0)
    {
        auto& children = e.body->children;
        children.erase(std::remove(children.begin(), children.end(), &e), children.end());
        e.body->compoundDirty = true;
    }
    e.childIndex = -1;
    // The compound may still point at the shape until it is rebuilt.
    if (e.btShape)
        retiredShapes.push_back(std::move(e.btShape));
    e.built = false;
}

void PhysicsWorld::Impl::DestroyBody(BodyEntry& b)
{
    DropJointsOf(b);
    if (b.inWorld)
        world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.body.reset();
    b.compound.reset();
    b.children.clear();
}

void PhysicsWorld::Impl::DetachAll()
{
    for (auto& j : joints)
        if (j->live)
        {
            DropJoint(*j);
            if (j->joint)
            {
                j->joint->_world = nullptr;
                j->joint->_slot = -1;
            }
            j->live = false;
        }
    joints.clear();
    freeJoints.clear();
    for (auto& b : bodies)
        if (b->live)
        {
            DestroyBody(*b);
            if (b->rigidbody)
            {
                b->rigidbody->_world = nullptr;
                b->rigidbody->_slot = -1;
            }
            b->live = false;
        }
    for (auto& c : colliders)
        if (c->live || c->parked)
        {
            if (c->object && c->inWorld)
                world.removeCollisionObject(c->object.get());
            c->inWorld = false;
            c->object.reset();
            c->btShape.reset();
            if (c->collider)
            {
                c->collider->_world = nullptr;
                c->collider->_parkedIn = nullptr;
                c->collider->_slot = -1;
            }
            c->live = false;
            c->parked = false;
        }
    parkedColliders = 0;
    colliders.clear();
    freeColliders.clear();
    bodies.clear();
    freeBodies.clear();
    bodyOrder.clear();
    retiredShapes.clear();
    pairs.clear();
}

// ---------------------------------------------------------------------------
// Joints

void PhysicsWorld::Register(CharacterJoint& joint)
{
    if (_impl->shutDown || joint._world == this)
        return;
    if (joint._world)
        joint._world->Unregister(joint);
    Impl& impl = *_impl;
    int slot;
    if (!impl.freeJoints.empty())
    {
        slot = impl.freeJoints.back();
        impl.freeJoints.pop_back();
    }
    else
    {
        slot = static_cast<int>(impl.joints.size());
        impl.joints.push_back(std::make_unique<JointEntry>());
    }
    JointEntry& j = *impl.joints[static_cast<std::size_t>(slot)];
    j = JointEntry{};
    j.joint = &joint;
    j.live = true;
    joint._world = this;
    joint._slot = slot;
    impl.needsSync = true;
    impl.jointsMayBuild = true;
}

void PhysicsWorld::Unregister(CharacterJoint& joint)
{
    if (joint._world != this || joint._slot < 0)
    {
        joint._world = nullptr;
        joint._slot = -1;
        return;
    }
    JointEntry& j = *_impl->joints[static_cast<std::size_t>(joint._slot)];
    _impl->DropJoint(j);
    j.live = false;
    j.joint = nullptr;
    _impl->freeJoints.push_back(joint._slot);
    joint._world = nullptr;
    joint._slot = -1;
}

bool PhysicsWorld::IsHolding(const CharacterJoint& joint) const
{
    if (joint._world != this || joint._slot < 0)
        return false;
    return _impl->joints[static_cast<std::size_t>(joint._slot)]->constraint != nullptr;
}

BodyEntry* PhysicsWorld::Impl::BodyFor(const Rigidbody* rigidbody) const
{
    if (!rigidbody || rigidbody->_slot < 0 || !rigidbody->_world)
        return nullptr;
    BodyEntry* b = bodies[static_cast<std::size_t>(rigidbody->_slot)].get();
    return b->live && b->rigidbody == rigidbody && b->body && b->inWorld ? b : nullptr;
}

void PhysicsWorld::Impl::BuildJoints()
{
    if (!jointsMayBuild)
        return;
    jointsMayBuild = false;
    for (auto& j : joints)
        if (j->live && !j->constraint)
            BuildJoint(*j);
}

void PhysicsWorld::Impl::BuildJoint(JointEntry& j)
{
    CharacterJoint& joint = *j.joint;
    BodyEntry* a = BodyFor(joint.GetComponent<Rigidbody>());
    if (!a)
        return; // waits until its own body is there
    Rigidbody* connected = joint.connectedBody.Get();
    BodyEntry* b = connected ? BodyFor(connected) : nullptr;
    if (connected && !b)
        return;
    if (b == a)
    {
        Log::Warning("CharacterJoint on '{}': connected to its own body; ignored",
                     joint.GetSceneObject().GetName());
        return;
    }

    // The joint frame in the world: at the anchor, its x axis along the twist axis.
    const Transform& t = joint.GetTransform();
    glm::vec3 axis = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : glm::vec3(1, 0, 0);
    const btQuaternion toAxis = btQuaternion(btVector3(1, 0, 0).cross(ToBt(axis)).length2() > 1e-12f
                                                 ? btVector3(1, 0, 0).cross(ToBt(axis)).normalized()
                                                 : btVector3(0, 0, 1),
                                             btVector3(1, 0, 0).angle(ToBt(axis)));
    const btTransform frame(ToBt(t.GetRotation()) * toAxis, ToBt(t.TransformPoint(joint.anchor)));
    const btTransform inA = a->body->getWorldTransform().inverse() * frame;
    constexpr float Radians = 3.14159265358979f / 180.0f;
    const float swing = std::clamp(joint.swingLimit, 0.0f, 180.0f) * Radians;
    const float twist =
        std::clamp(std::max(std::abs(joint.lowTwistLimit), std::abs(joint.highTwistLimit)), 0.0f, 180.0f) *
        Radians;
    if (b)
        j.constraint = std::make_unique<btConeTwistConstraint>(
            *a->body, *b->body, inA, b->body->getWorldTransform().inverse() * frame);
    else
        j.constraint = std::make_unique<btConeTwistConstraint>(*a->body, inA);
    j.constraint->setLimit(swing, swing, twist);
    j.a = a;
    j.b = b;
    world.addConstraint(j.constraint.get(), !joint.enableCollision);
}

void PhysicsWorld::Impl::DropJoint(JointEntry& j)
{
    if (j.constraint)
    {
        world.removeConstraint(j.constraint.get());
        // A body asleep on its joint must feel the joint go.
        for (BodyEntry* body : {j.a, j.b})
            if (body && body->body && !body->kinematic)
                body->body->activate(true);
        // It may take hold again on what is left (the world, for a joint
        // whose other body is gone).
        jointsMayBuild = true;
    }
    j.constraint.reset();
    j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::DropJointsOf(const BodyEntry& b)
{
    // Rebuilt when the body comes back.
    for (auto& j : joints)
        if (j->live && (j->a == &b || j->b == &b))
        {
            DropJoint(*j);
            needsSync = true;
        }
}

BodyEntry* PhysicsWorld::Impl::FindBody(const Collider& collider)
{
    Rigidbody* rigidbody = collider.GetAttachedRigidbody();
    if (!rigidbody || rigidbody->_slot < 0 || rigidbody->_world == nullptr)
        return nullptr;
    BodyEntry* b = bodies[static_cast<std::size_t>(rigidbody->_slot)].get();
    return b->live && b->rigidbody == rigidbody ? b : nullptr;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    if (&a == &b)
        return;
    ObjectId x = a.Id();
    ObjectId y = b.Id();
    if (IdLess(y, x))
        std::swap(x, y);
    auto& list = _impl->ignoredPairs;
    const auto key = std::make_pair(x, y);
    auto less = [](const std::pair<ObjectId, ObjectId>& p, const std::pair<ObjectId, ObjectId>& q)
    { return p.first != q.first ? IdLess(p.first, q.first) : IdLess(p.second, q.second); };
    auto it = std::lower_bound(list.begin(), list.end(), key, less);
    const bool present = it != list.end() && *it == key;
    if (ignore && !present)
        list.insert(it, key);
    else if (!ignore && present)
        list.erase(it);
    // Stale entries of destroyed colliders are dropped now and then.
    if (list.size() > 64)
        std::erase_if(list, [](const std::pair<ObjectId, ObjectId>& p)
                      { return !Object::Resolve(p.first) || !Object::Resolve(p.second); });
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const
{
    return _impl->IsIgnored(a.Id(), b.Id());
}

bool PhysicsWorld::Impl::IsIgnored(ObjectId x, ObjectId y) const
{
    if (ignoredPairs.empty())
        return false;
    if (IdLess(y, x))
        std::swap(x, y);
    const auto key = std::make_pair(x, y);
    auto less = [](const std::pair<ObjectId, ObjectId>& p, const std::pair<ObjectId, ObjectId>& q)
    { return p.first != q.first ? IdLess(p.first, q.first) : IdLess(p.second, q.second); };
    return std::binary_search(ignoredPairs.begin(), ignoredPairs.end(), key, less);
}

// ---------------------------------------------------------------------------
// Filtering

bool PhysicsWorld::Impl::PairAllowed(const ColliderEntry& x, const ColliderEntry& y) const
{
    if (!x.live || !y.live || &x == &y)
        return false;
    // Contacts count only with a rigid body on one side; parts of one body never touch.
    if (!x.body && !y.body)
        return false;
    if (x.body && x.body == y.body)
        return false;
    if (!x.trigger && !y.trigger && !(x.body && !x.body->kinematic) && !(y.body && !y.body->kinematic))
        return false;
    if ((Physics::GetLayerCollisionMask(x.layer) & LayerBit(y.layer)) == 0)
        return false;
    return !IsIgnored(x.id, y.id);
}

bool PhysicsWorld::Impl::ObjectsMayTouch(const Handle& x, const Handle& y) const
{
    // A switched-off collider keeps the pairs it had in Bullet's cache; they
    // must not reach the narrow phase (a bot's alert zone, switched off once
    // it fired, overlaps its neighbours' hit boxes for the rest of the level).
    if ((x.collider && !x.collider->live) || (y.collider && !y.collider->live))
        return false;
    // A body of one collider is judged as that collider, ignore lists included.
    const ColliderEntry* cx =
        x.collider ? x.collider : (x.body->children.size() == 1 ? x.body->children[0] : nullptr);
    const ColliderEntry* cy =
        y.collider ? y.collider : (y.body->children.size() == 1 ? y.body->children[0] : nullptr);
    if (cx && cy)
        return PairAllowed(*cx, *cy);
    const BodyEntry* bx = BodyOf(x);
    const BodyEntry* by = BodyOf(y);
    if (bx && bx == by)
        return false;
    // A compound may mix layers: let it through if any pair of layers touches;
    // the contact gathering decides per collider.
    const std::uint32_t layersX = x.body ? x.body->layerBits : LayerBit(x.collider->layer);
    const std::uint32_t layersY = y.body ? y.body->layerBits : LayerBit(y.collider->layer);
    for (std::uint32_t bits = layersX; bits; bits &= bits - 1)
    {
        const int layer = __builtin_ctz(bits);
        if (Physics::GetLayerCollisionMask(layer) & layersY)
            return true;
    }
    return false;
}

bool PhysicsWorld::Impl::OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                                btBroadphaseProxy* p1) const
{
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* h0 = static_cast<const Handle*>(o0->getUserPointer());
    const auto* h1 = static_cast<const Handle*>(o1->getUserPointer());
    if (!h0 || !h1)
        return false;
    const BodyEntry* b0 = BodyOf(*h0);
    const BodyEntry* b1 = BodyOf(*h1);
    // Two colliders without a body never report nor push: no pair at all, which
    // keeps a scene full of static boxes cheap.
    if (!b0 && !b1)
        return false;
    if (b0 == b1)
        return false;
    // Solid against solid needs a dynamic body: kinematic and static parts
    // neither push each other nor report (a bot's animated bones would
    // otherwise touch each other all the time). Triggers only need a body.
    const bool trigger = (h0->collider && h0->collider->trigger) || (h1->collider && h1->collider->trigger);
    return trigger || (b0 && !b0->kinematic) || (b1 && !b1->kinematic);
}

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info)
{
    auto& filtering = static_cast<FilteringDispatcher&>(dispatcher);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto* h0 = static_cast<const Handle*>(o0->getUserPointer());
    const auto* h1 = static_cast<const Handle*>(o1->getUserPointer());
    if (!h0 || !h1 || !filtering.impl->ObjectsMayTouch(*h0, *h1))
    {
        // Layers or ignore lists changed while touching: forget the old points
        // so nothing is pushed by them and the pair reads as separated.
        if (pair.m_algorithm)
        {
            filtering.scratch.resize(0);
            pair.m_algorithm->getAllContactManifolds(filtering.scratch);
            for (int i = 0; i < filtering.scratch.size(); ++i)
                filtering.scratch[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

ColliderEntry* PhysicsWorld::Impl::ResolveChild(const btCollisionObject* object, int childIndex)
{
    const auto* h = static_cast<const Handle*>(object->getUserPointer());
    if (!h)
        return nullptr;
    if (h->collider)
        return h->collider->live ? h->collider : nullptr;
    const auto& children = h->body->children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size()))
        return nullptr;
    return children[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::Impl::HitTriggers(QueryTriggerInteraction triggers) const
{
    switch (triggers)
    {
    case QueryTriggerInteraction::Ignore:
        return false;
    case QueryTriggerInteraction::Collide:
        return true;
    case QueryTriggerInteraction::UseGlobal:
        break;
    }
    return Physics::QueriesHitTriggers();
}

// ---------------------------------------------------------------------------
// Synchronisation with the scene

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const ColliderShape& shape,
                                                                glm::vec3 scale) const
{
    constexpr float Smallest = 1e-4f;
    switch (shape.kind)
    {
    case ColliderShape::Kind::Box:
    {
        const glm::vec3 half = glm::max(glm::abs(shape.size) * scale * 0.5f, glm::vec3(Smallest));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet keeps its margin inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
        return box;
    }
    case ColliderShape::Kind::Sphere:
    {
        const float r =
            std::max(std::abs(shape.size.x) * std::max(scale.x, std::max(scale.y, scale.z)), Smallest);
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Kind::Capsule:
    {
        const int d = std::clamp(shape.direction, 0, 2);
        const float r =
            std::max(std::abs(shape.size.x) * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]), Smallest);
        // Our height is end to end; Bullet's is the straight part only.
        const float straight = std::max(0.0f, std::abs(shape.size.y) * scale[d] - 2.0f * r);
        if (d == 0)
            return std::make_unique<btCapsuleShapeX>(r, straight);
        if (d == 2)
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        return std::make_unique<btCapsuleShape>(r, straight);
    }
    }
    return std::make_unique<btSphereShape>(Smallest);
}

void PhysicsWorld::Impl::MeasureShape(ColliderEntry& e)
{
    // The same sizes MakeShape gives Bullet.
    constexpr float Smallest = 1e-4f;
    const glm::vec3 scale = e.scale;
    const ColliderShape& shape = e.shape;
    switch (shape.kind)
    {
    case ColliderShape::Kind::Box:
        e.halfExtents = glm::max(glm::abs(shape.size) * scale * 0.5f, glm::vec3(Smallest));
        e.thickness = 2.0f * std::min(e.halfExtents.x, std::min(e.halfExtents.y, e.halfExtents.z));
        break;
    case ColliderShape::Kind::Sphere:
        e.radius = std::max(std::abs(shape.size.x) * std::max(scale.x, std::max(scale.y, scale.z)), Smallest);
        e.thickness = 2.0f * e.radius;
        break;
    case ColliderShape::Kind::Capsule:
    {
        const int d = std::clamp(shape.direction, 0, 2);
        e.axis = d;
        e.radius =
            std::max(std::abs(shape.size.x) * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]), Smallest);
        e.halfSegment = std::max(0.0f, std::abs(shape.size.y) * scale[d] - 2.0f * e.radius) * 0.5f;
        e.thickness = 2.0f * e.radius;
        break;
    }
    }
}

void PhysicsWorld::Impl::EnsureSynced()
{
    if (needsSync || syncedFrame != engine.time.frameCount)
        Sync(false);
}

void PhysicsWorld::Impl::Sync(bool forStep)
{
    for (auto& c : colliders)
        if (c->live)
            SyncCollider(*c);
    if (bodyOrderDirty)
        SortBodies();
    for (BodyEntry* b : bodyOrder)
        SyncBody(*b, forStep);
    BuildJoints();
    retiredShapes.clear();
    // A level just built leaves the broadphase trees lopsided; rays pay for
    // that on every cast, so rebuild them once.
    const int objects = world.getNumCollisionObjects();
    if (addedSinceOptimize > 64 && addedSinceOptimize * 4 > objects)
    {
        broadphase.optimize();
        addedSinceOptimize = 0;
    }
    syncedFrame = engine.time.frameCount;
    needsSync = false;
}

void PhysicsWorld::Impl::SortBodies()
{
    bodyOrder.clear();
    for (auto& b : bodies)
        if (b->live)
        {
            int depth = 0;
            for (const Transform* t = b->rigidbody->GetTransform().GetParent(); t; t = t->GetParent())
                ++depth;
            b->depth = depth;
            bodyOrder.push_back(b.get());
        }
    std::sort(bodyOrder.begin(), bodyOrder.end(),
              [](const BodyEntry* x, const BodyEntry* y)
              { return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial; });
    bodyOrderDirty = false;
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e)
{
    Collider& c = *e.collider;
    const Transform& t = c.GetTransform();
    bool rebuild = !e.built;

    BodyEntry* body = e.body;
    Transform* parent = t.GetParent();
    if (!e.built || e.epoch != epoch || parent != e.parent)
    {
        body = FindBody(c);
        e.epoch = epoch;
        if (parent != e.parent)
            bodyOrderDirty = true; // a body below may have changed depth
        e.parent = parent;
        if (body != e.body)
            rebuild = true;
    }

    const int layer = c.GetLayer();
    if (layer != e.layer)
    {
        e.layer = layer;
        if (e.body && !e.trigger)
            e.body->layerBits = 0; // recomputed in the body pass
    }

    const glm::mat4& m = t.LocalToWorldMatrix();
    const ColliderShape shape = c.GetShape();
    e.poseChanged = false;
    glm::vec3 scale = e.scale;
    if (m != e.matrix && !IsFinite(glm::vec3(m[3])))
    {
        // Bullet cannot place a shape at infinity; keep the last good place.
        if (!e.warnedPose)
            Log::Warning("Collider on '{}' has a non-finite position; it stays where it was",
                         c.GetSceneObject().GetName());
        e.warnedPose = true;
    }
    else if (m != e.matrix)
    {
        e.matrix = m;
        scale = glm::abs(t.GetLossyScale());
        e.pose = btTransform(ToBt(t.GetRotation()), ToBt(t.TransformPoint(shape.center)));
        e.poseChanged = true;
    }
    else if (shape.center != e.shape.center)
    {
        e.pose.setOrigin(ToBt(t.TransformPoint(shape.center)));
        e.poseChanged = true;
    }
    if (!e.btShape || shape != e.shape || scale != e.scale)
        rebuild = true;
    if (c.isTrigger != e.trigger)
        rebuild = true;

    if (rebuild)
    {
        TearDown(e);
        e.shape = shape;
        e.scale = scale;
        e.trigger = c.isTrigger;
        e.body = body;
        e.btShape = MakeShape(shape, scale);
        MeasureShape(e);
        e.btShape->setUserPointer(&e);
        if (body && !e.trigger)
        {
            auto& children = body->children;
            auto at = std::lower_bound(children.begin(), children.end(), &e, SerialLess);
            children.insert(at, &e);
            body->compoundDirty = true;
            e.childIndex = 0; // set properly when the compound is rebuilt
        }
        else
        {
            e.object = std::make_unique<btCollisionObject>();
            e.object->setCollisionShape(e.btShape.get());
            e.object->setWorldTransform(e.pose);
            e.object->setUserPointer(&e.handle);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (e.trigger)
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            e.object->setCollisionFlags(flags);
            e.object->setFriction(0.6f);
            // Colliders without a body only ever meet bodies, which are awake
            // when it matters; asleep, Bullet leaves their boxes alone each
            // step. Those riding a body must stay awake to meet bodiless ones.
            e.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            world.addCollisionObject(e.object.get());
            e.inWorld = true;
            ++addedSinceOptimize;
            // A collider that was just switched on does not sweep in from its old place.
            e.stepPose = e.pose;
            e.hasStepPose = false;
        }
        e.built = true;
        if (body)
            body->layerBits = 0;
        return;
    }
    if (e.object && !e.inWorld)
    {
        // Switched on again.
        e.object->setWorldTransform(e.pose);
        e.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(e.object.get());
        e.inWorld = true;
        return;
    }
    if (e.poseChanged && e.object)
    {
        e.object->setWorldTransform(e.pose);
        world.updateSingleAabb(e.object.get());
    }
}

btTransform PhysicsWorld::Impl::BodyPose(const BodyEntry& b) const
{
    const Transform& t = b.rigidbody->GetTransform();
    return btTransform(ToBt(t.GetRotation()), ToBt(t.GetPosition()));
}

void PhysicsWorld::Impl::RebuildCompound(BodyEntry& b)
{
    // Child poses are fresh from the transforms, so the body's pose must be too.
    const btTransform bodyPose = BodyPose(b);
    const btTransform inverse = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    b.layerBits = 0;
    for (std::size_t i = 0; i < b.children.size(); ++i)
    {
        ColliderEntry& child = *b.children[i];
        compound->addChildShape(inverse * child.pose, child.btShape.get());
        child.childIndex = static_cast<int>(i);
        b.layerBits |= LayerBit(child.layer);
    }
    const bool wasInWorld = b.inWorld;
    if (wasInWorld)
        world.removeRigidBody(b.body.get());
    b.inWorld = false;
    if (!b.body)
    {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape, btVector3(1, 1, 1));
        info.m_friction = 0.6f;
        info.m_startWorldTransform = bodyPose;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.handle);
    }
    b.body->setWorldTransform(bodyPose);
    b.body->setInterpolationWorldTransform(bodyPose);
    b.body->setCollisionShape(
        compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(compound.get()) : &emptyShape);
    b.compound = std::move(compound);
    b.compoundDirty = false;
    ConfigureBody(b);
    Enter(b);
}

void PhysicsWorld::Impl::Enter(BodyEntry& b)
{
    // A kinematic body with no solid collider of its own (an animated bone
    // whose collider is off) has nothing to push or be pushed by: it stays
    // out of Bullet, which would otherwise track it in the broadphase.
    if (b.kinematic && b.children.empty())
    {
        b.inWorld = false;
        DropJointsOf(b); // a joint must not hold a body Bullet does not know
        return;
    }
    world.addRigidBody(b.body.get());
    b.inWorld = true;
    jointsMayBuild = true;
    if (!b.useGravity)
        b.body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::ConfigureBody(BodyEntry& b)
{
    Rigidbody& r = *b.rigidbody;
    btRigidBody& body = *b.body;
    b.kinematic = r.isKinematic;
    b.mass = std::max(r.mass, 1e-7f);
    if (b.kinematic)
    {
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    else
    {
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
        btVector3 inertia(0, 0, 0);
        if (body.getCollisionShape() != &emptyShape)
            body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * b.mass * 0.1f;
        body.setMassProps(b.mass, inertia);
        body.updateInertiaTensor();
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
        body.setLinearVelocity(ToBt(r._velocity));
        body.setAngularVelocity(ToBt(r._angularVelocity));
    }
    const auto frozen = [&](RigidbodyConstraints flag)
    { return HasConstraint(r.constraints, flag) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(frozen(RigidbodyConstraints::FreezePositionX),
                                   frozen(RigidbodyConstraints::FreezePositionY),
                                   frozen(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(frozen(RigidbodyConstraints::FreezeRotationX),
                                    frozen(RigidbodyConstraints::FreezeRotationY),
                                    frozen(RigidbodyConstraints::FreezeRotationZ)));
    b.constraints = r.constraints;
    b.useGravity = r.useGravity;
    int flags = body.getFlags();
    body.setFlags(b.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
    body.setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    b.drag = r.drag;
    b.angularDrag = r.angularDrag;
    b.dampingStep = lastStepDelta;
    body.setDamping(DampingFor(r.drag, lastStepDelta), DampingFor(r.angularDrag, lastStepDelta));
}

void PhysicsWorld::Impl::ReAdd(BodyEntry& b)
{
    if (b.inWorld)
        world.removeRigidBody(b.body.get());
    b.inWorld = false;
    ConfigureBody(b);
    Enter(b);
}

void PhysicsWorld::Impl::UpdateChildPoses(BodyEntry& b, bool bodyMoved)
{
    if (!b.compound || b.children.empty())
        return;
    const btTransform inverse = b.body->getWorldTransform().inverse();
    bool changed = false;
    for (ColliderEntry* child : b.children)
    {
        if (!bodyMoved && !child->poseChanged)
            continue;
        const btTransform local = inverse * child->pose;
        const btTransform& current = b.compound->getChildTransform(child->childIndex);
        if ((local.getOrigin() - current.getOrigin()).length2() > 1e-10f ||
            (local.getRotation() - current.getRotation()).length2() > 1e-10f)
        {
            b.compound->updateChildTransform(child->childIndex, local, false);
            changed = true;
        }
    }
    if (changed)
    {
        b.compound->recalculateLocalAabb();
        if (b.inWorld)
            world.updateSingleAabb(b.body.get());
    }
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b, bool forStep)
{
    Rigidbody& r = *b.rigidbody;
    Transform& t = r.GetTransform();

    if (forStep && (r._hasMovePosition || r._hasMoveRotation))
    {
        const glm::vec3 position = r._hasMovePosition ? r._movePosition : t.GetPosition();
        const glm::quat rotation = r._hasMoveRotation ? r._moveRotation : t.GetRotation();
        t.SetPositionAndRotation(position, rotation);
        r._hasMovePosition = r._hasMoveRotation = false;
        // Colliders below it moved too.
        for (ColliderEntry* child : b.children)
            SyncCollider(*child);
    }

    if (b.compoundDirty || !b.body)
        RebuildCompound(b);
    else if (r.isKinematic != b.kinematic || std::max(r.mass, 1e-7f) != b.mass ||
             r.constraints != b.constraints)
        ReAdd(b);
    if (b.layerBits == 0)
        for (ColliderEntry* child : b.children)
            b.layerBits |= LayerBit(child->layer);

    btRigidBody& body = *b.body;
    if (r.useGravity != b.useGravity)
    {
        b.useGravity = r.useGravity;
        const int flags = body.getFlags();
        body.setFlags(b.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY)
                                   : (flags | BT_DISABLE_WORLD_GRAVITY));
        body.setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        body.activate(true);
    }
    if (r.drag != b.drag || r.angularDrag != b.angularDrag || b.dampingStep != lastStepDelta)
    {
        b.drag = r.drag;
        b.angularDrag = r.angularDrag;
        b.dampingStep = lastStepDelta;
        body.setDamping(DampingFor(r.drag, lastStepDelta), DampingFor(r.angularDrag, lastStepDelta));
    }

    const glm::mat4& m = t.LocalToWorldMatrix();
    bool moved = m != b.matrix;
    if (moved && !IsFinite(glm::vec3(m[3])))
    {
        if (!b.warnedPose)
            Log::Warning("Rigidbody on '{}' has a non-finite position; it stays where it was",
                         r.GetSceneObject().GetName());
        b.warnedPose = true;
        moved = false;
    }
    if (moved)
    {
        b.matrix = m;
        const btTransform pose = BodyPose(b);
        body.setWorldTransform(pose);
        // A kinematic body keeps its last step's pose as the interpolation
        // pose: Bullet derives the speed it pushes with from the two.
        if (!b.kinematic)
        {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        if (b.inWorld)
            world.updateSingleAabb(&body);
    }
    UpdateChildPoses(b, moved);

    if (!b.kinematic)
    {
        if (r._velocityDirty)
            body.setLinearVelocity(ToBt(r._velocity));
        if (r._angularVelocityDirty)
            body.setAngularVelocity(ToBt(r._angularVelocity));
        if (r._velocityDirty || r._angularVelocityDirty || r._wakeRequested)
            body.activate(true);
    }
    r._velocityDirty = r._angularVelocityDirty = r._wakeRequested = false;
}

// ---------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Impl::ApplyPending(BodyEntry& b, float dt)
{
    Rigidbody& r = *b.rigidbody;
    if (!r._hasPending)
        return;
    if (b.kinematic)
    {
        // Kinematic bodies go where they are put; forces mean nothing to them.
        r.ClearPending();
        return;
    }
    btRigidBody& body = *b.body;
    const float inverseMass = 1.0f / b.mass;
    const glm::vec3 dv = (r._pendingForce * inverseMass + r._pendingAcceleration) * dt +
                         r._pendingImpulse * inverseMass + r._pendingVelocityChange;
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv) * body.getLinearFactor());
    if (r._pendingTorque != glm::vec3(0.0f))
        body.applyTorque(ToBt(r._pendingTorque));
    if (r._pendingTorqueImpulse != glm::vec3(0.0f))
        body.applyTorqueImpulse(ToBt(r._pendingTorqueImpulse));
    const glm::vec3 dw = r._pendingAngularAcceleration * dt + r._pendingAngularVelocityChange;
    if (dw != glm::vec3(0.0f))
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(dw) * body.getAngularFactor());
    body.activate(true);
    r.ClearPending();
}

void PhysicsWorld::Impl::Step(float dt)
{
    lastStepDelta = dt;
    Sync(true);

    for (BodyEntry* b : bodyOrder)
    {
        btRigidBody& body = *b->body;
        if (b->kinematic)
        {
            // Bullet works out its pushing speed from the last step's pose;
            // we need it before the step for contact records.
            b->preStepVelocity =
                b->hasStepPose ? ToGlm((body.getWorldTransform().getOrigin() - b->stepPose.getOrigin()) / dt)
                               : glm::vec3(0.0f);
            continue;
        }
        ApplyPending(*b, dt);
        b->preStepVelocity = ToGlm(body.getLinearVelocity());
    }

    SweepMovers();
    world.stepSimulation(dt, 0, dt);
    WriteBack();

    for (auto& c : colliders)
        if (c->live && c->object)
        {
            c->stepPose = c->pose;
            c->hasStepPose = true;
        }
    for (BodyEntry* b : bodyOrder)
    {
        b->stepPose = b->body->getWorldTransform();
        b->hasStepPose = true;
    }

    GatherContacts();
    BuildEvents();
    // Callbacks may switch colliders on and off, which queues exits onto this
    // list; each event is copied out first since the list may grow meanwhile.
    ++dispatchDepth;
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const PendingEvent event = events[i];
        Dispatch(event);
    }
    --dispatchDepth;
    events.clear();
}

bool PhysicsWorld::Impl::NeedsSweep(const ColliderEntry& e, const btTransform& from, const btTransform& to)
{
    // A shape that moved less than half its own thickness overlaps its
    // previous place, so no trigger can fit between the two; slow movers
    // (walking bots, animated bones) are never swept.
    const float travelled = (to.getOrigin() - from.getOrigin()).length();
    return travelled > SweepDistance && travelled > 0.5f * e.thickness;
}

void PhysicsWorld::Impl::SweepMovers()
{
    swept.clear();
    movers.clear();
    for (auto& c : colliders)
    {
        if (!c->live || !c->object || !c->hasStepPose)
            continue;
        // Colliders riding a dynamic body move with the simulation, not by hand.
        if (c->body && !c->body->kinematic)
            continue;
        if (NeedsSweep(*c, c->stepPose, c->pose))
            movers.push_back(c.get());
    }
    for (BodyEntry* b : bodyOrder)
    {
        if (!b->kinematic || !b->hasStepPose)
            continue;
        const btTransform now = b->body->getWorldTransform();
        for (ColliderEntry* child : b->children)
        {
            const btTransform& local = b->compound->getChildTransform(child->childIndex);
            if (NeedsSweep(*child, b->stepPose * local, now * local))
            {
                child->sweepFrom = b->stepPose * local;
                child->sweepTo = now * local;
                movers.push_back(child);
            }
        }
    }
    if (movers.empty())
        return;

    world.updateAabbs();
    for (ColliderEntry* mover : movers)
    {
        if (!mover->btShape->isConvex())
            continue;
        const auto& shape = *static_cast<const btConvexShape*>(mover->btShape.get());
        if (mover->object)
            Sweep(*mover, shape, mover->stepPose, mover->pose);
        else
            Sweep(*mover, shape, mover->sweepFrom, mover->sweepTo);
    }
}

namespace
{
// Collects every trigger pair a swept mover passes through.
struct SweepCallback : btCollisionWorld::ConvexResultCallback
{
    SweepCallback(PhysicsWorld::Impl& impl, ColliderEntry& mover,
                  std::vector<std::pair<ColliderEntry*, ColliderEntry*>>& out)
        : _impl(impl), _mover(mover), _out(out)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* h = static_cast<const Handle*>(object->getUserPointer());
        if (!h || h->collider == &_mover)
            return false;
        if (_mover.body && (h->body == _mover.body || (h->collider && h->collider->body == _mover.body)))
            return false;
        // Only trigger pairs come of a sweep: a solid mover looks for triggers
        // alone (compounds hold solids only), and one side needs a body.
        if (!_mover.trigger && (h->body || !h->collider->trigger))
            return false;
        return _mover.body || h->body || h->collider->body;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool /*normalInWorldSpace*/) override;

    PhysicsWorld::Impl& _impl;
    ColliderEntry& _mover;
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>>& _out;
};
} // namespace

void PhysicsWorld::Impl::Sweep(ColliderEntry& mover, const btConvexShape& shape, const btTransform& from,
                               const btTransform& to)
{
    SweepCallback callback(*this, mover, swept);
    world.convexSweepTest(&shape, from, to, callback, 0.0f);
}

btScalar SweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool)
{
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* other = PhysicsWorld::Impl::ResolveChild(result.m_hitCollisionObject, child);
    if (other && (other->trigger || _mover.trigger) && _impl.PairAllowed(_mover, *other))
        _out.emplace_back(&_mover, other);
    // Keep the whole sweep: every trigger along the way counts, not just the first.
    return m_closestHitFraction;
}

void PhysicsWorld::Impl::WriteBack()
{
    for (BodyEntry* b : bodyOrder)
    {
        Rigidbody& r = *b->rigidbody;
        btRigidBody& body = *b->body;
        if (!b->kinematic)
        {
            const btTransform& pose = body.getWorldTransform();
            Transform& t = r.GetTransform();
            t.SetPositionAndRotation(ToGlm(pose.getOrigin()), glm::normalize(ToGlm(pose.getRotation())));
            r._velocity = ToGlm(body.getLinearVelocity());
            r._angularVelocity = ToGlm(body.getAngularVelocity());
            r._sleeping = body.getActivationState() == ISLAND_SLEEPING;
        }
        else
        {
            r._velocity = ToGlm(body.getLinearVelocity());
            r._angularVelocity = ToGlm(body.getAngularVelocity());
            r._sleeping = false;
        }
    }
    // Parents are written before their children, so each stored matrix is final.
    for (BodyEntry* b : bodyOrder)
        b->matrix = b->rigidbody->GetTransform().LocalToWorldMatrix();
}

void PhysicsWorld::Impl::GatherContacts()
{
    records.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        for (int j = 0; j < points; ++j)
        {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > TouchDistance)
                continue;
            ColliderEntry* c0 = ResolveChild(manifold->getBody0(), point.m_index0);
            ColliderEntry* c1 = ResolveChild(manifold->getBody1(), point.m_index1);
            if (!c0 || !c1 || !PairAllowed(*c0, *c1))
                continue;
            ContactRecord record;
            // Bullet's normal is on body 1, pointing at body 0.
            glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            if (c1->serial < c0->serial)
            {
                std::swap(c0, c1);
                normal = -normal;
            }
            record.a = c0;
            record.b = c1;
            record.data.point = ToGlm(point.m_positionWorldOnB);
            record.data.normal = normal;
            record.data.separation = point.getDistance();
            records.push_back(record);
        }
    }
    std::sort(records.begin(), records.end(),
              [](const ContactRecord& x, const ContactRecord& y)
              {
                  if (x.a->serial != y.a->serial)
                      return x.a->serial < y.a->serial;
                  if (x.b->serial != y.b->serial)
                      return x.b->serial < y.b->serial;
                  return x.data.separation < y.data.separation;
              });

    fresh.clear();
    for (const ContactRecord& record : records)
    {
        if (fresh.empty() || fresh.back().serialA != record.a->serial ||
            fresh.back().serialB != record.b->serial)
        {
            Pair pair;
            pair.serialA = record.a->serial;
            pair.serialB = record.b->serial;
            pair.a = record.a->id;
            pair.b = record.b->id;
            pair.colliderA = record.a->collider;
            pair.colliderB = record.b->collider;
            pair.bodyA = record.a->body ? record.a->body->id : ObjectId{};
            pair.bodyB = record.b->body ? record.b->body->id : ObjectId{};
            pair.trigger = record.a->trigger || record.b->trigger;
            const glm::vec3 va = record.a->body ? record.a->body->preStepVelocity : glm::vec3(0.0f);
            const glm::vec3 vb = record.b->body ? record.b->body->preStepVelocity : glm::vec3(0.0f);
            pair.relativeVelocity = va - vb;
            fresh.push_back(pair);
        }
        Pair& pair = fresh.back();
        if (pair.contactCount < Collision::MaxContacts)
            pair.contacts[static_cast<std::size_t>(pair.contactCount++)] = record.data;
    }
}

void PhysicsWorld::Impl::BuildEvents()
{
    events.clear();
    // Walk the old and the new sorted lists together.
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < fresh.size())
    {
        if (j == fresh.size() || (i < pairs.size() && PairLess(pairs[i], fresh[j])))
        {
            if (pairs[i].entered)
                events.push_back({ContactEvent::Exit, pairs[i]});
            ++i;
        }
        else if (i == pairs.size() || PairLess(fresh[j], pairs[i]))
        {
            events.push_back({ContactEvent::Enter, fresh[j]});
            ++j;
        }
        else
        {
            fresh[j].entered = pairs[i].entered;
            ++i;
            ++j;
        }
    }

    // Fast movers that went through something and out again within the step.
    for (auto& [x, y] : swept)
    {
        Pair pair;
        ColliderEntry* a = x;
        ColliderEntry* b = y;
        if (b->serial < a->serial)
            std::swap(a, b);
        pair.serialA = a->serial;
        pair.serialB = b->serial;
        pair.a = a->id;
        pair.b = b->id;
        auto touching = [&](const std::vector<Pair>& list)
        { return std::binary_search(list.begin(), list.end(), pair, PairLess); };
        if (touching(pairs) || touching(fresh))
            continue;
        bool seen = false;
        for (const PendingEvent& e : events)
            if (e.kind == ContactEvent::Pass && SameKey(e.pair, pair))
                seen = true;
        if (seen)
            continue;
        pair.colliderA = a->collider;
        pair.colliderB = b->collider;
        pair.bodyA = a->body ? a->body->id : ObjectId{};
        pair.bodyB = b->body ? b->body->id : ObjectId{};
        pair.trigger = true;
        events.push_back({ContactEvent::Pass, pair});
    }
    pairs.swap(fresh);
    fresh.clear();
}

// ---------------------------------------------------------------------------
// Callbacks

namespace
{
Collider* Alive(ObjectId id, Collider* expected)
{
    return Object::Resolve(id) == static_cast<Object*>(expected) ? expected : nullptr;
}

Rigidbody* AliveBody(ObjectId id)
{
    return static_cast<Rigidbody*>(Object::Resolve(id));
}

// Calls `call` on every component of the receiving collider's object and, when
// the collider sits below its rigid body, of the body's object too. Everything
// is looked up again before each call, since a callback may destroy or change
// anything.
template <typename F>
void DeliverTo(ObjectId receiverId, Collider* receiver, ObjectId receiverBodyId, ObjectId otherId,
               Collider* other, F&& call)
{
    auto deliverToObject = [&](ObjectId objectId)
    {
        for (std::size_t i = 0;; ++i)
        {
            auto* object = static_cast<SceneObject*>(Object::Resolve(objectId));
            if (!object || !Alive(otherId, other) || !Alive(receiverId, receiver))
                return;
            const auto& components = object->GetComponents();
            if (i >= components.size())
                return;
            call(*components[i]);
        }
    };
    if (!Alive(receiverId, receiver))
        return;
    const ObjectId ownObject = receiver->GetSceneObject().Id();
    ObjectId bodyObject;
    if (Rigidbody* body = AliveBody(receiverBodyId))
        bodyObject = body->GetSceneObject().Id();
    deliverToObject(ownObject);
    if (!bodyObject.IsNull() && bodyObject != ownObject)
        deliverToObject(bodyObject);
}

void FillCollision(Collision& collision, const Pair& pair, bool forA, bool withContacts)
{
    Collider* self = forA ? pair.colliderA : pair.colliderB;
    Collider* other = forA ? pair.colliderB : pair.colliderA;
    Rigidbody* otherBody = AliveBody(forA ? pair.bodyB : pair.bodyA);
    collision.collider = other;
    collision.rigidbody = otherBody;
    collision.sceneObject = &other->GetSceneObject();
    collision.transform = otherBody ? &otherBody->GetTransform() : &other->GetTransform();
    collision.relativeVelocity = forA ? pair.relativeVelocity : -pair.relativeVelocity;
    collision.contactCount = withContacts ? pair.contactCount : 0;
    for (int i = 0; i < collision.contactCount; ++i)
    {
        const ContactData& data = pair.contacts[static_cast<std::size_t>(i)];
        ContactPoint& point = collision.contacts[static_cast<std::size_t>(i)];
        point.point = data.point;
        point.normal = forA ? data.normal : -data.normal;
        point.separation = data.separation;
        point.thisCollider = self;
        point.otherCollider = other;
    }
}

void DeliverSide(const Pair& pair, bool forA, bool enter)
{
    const ObjectId selfId = forA ? pair.a : pair.b;
    const ObjectId otherId = forA ? pair.b : pair.a;
    Collider* self = forA ? pair.colliderA : pair.colliderB;
    Collider* other = forA ? pair.colliderB : pair.colliderA;
    const ObjectId selfBody = forA ? pair.bodyA : pair.bodyB;
    if (!Alive(selfId, self) || !Alive(otherId, other))
        return;
    if (pair.trigger)
    {
        DeliverTo(selfId, self, selfBody, otherId, other,
                  [&](Component& component)
                  {
                      if (enter)
                          component.OnTriggerEnter(*other);
                      else
                          component.OnTriggerExit(*other);
                  });
        return;
    }
    Collision collision;
    FillCollision(collision, pair, forA, enter);
    DeliverTo(selfId, self, selfBody, otherId, other,
              [&](Component& component)
              {
                  if (enter)
                      component.OnCollisionEnter(collision);
                  else
                      component.OnCollisionExit(collision);
              });
}
} // namespace

void PhysicsWorld::Impl::Dispatch(const PendingEvent& event)
{
    const Pair& pair = event.pair;
    switch (event.kind)
    {
    case ContactEvent::Enter:
    {
        // A callback before this one may have switched one of them off: then
        // the pair is gone from the list and nothing is entered.
        auto it = std::lower_bound(pairs.begin(), pairs.end(), pair, PairLess);
        if (it == pairs.end() || !SameKey(*it, pair) || it->entered)
            return;
        it->entered = true;
        DeliverSide(pair, true, true);
        DeliverSide(pair, false, true);
        return;
    }
    case ContactEvent::Exit:
        DeliverSide(pair, true, false);
        DeliverSide(pair, false, false);
        return;
    case ContactEvent::Pass:
    {
        auto registered = [&](ObjectId id, Collider* c) { return Alive(id, c) && c->_world != nullptr; };
        if (!registered(pair.a, pair.colliderA) || !registered(pair.b, pair.colliderB))
            return;
        DeliverSide(pair, true, true);
        DeliverSide(pair, false, true);
        DeliverSide(pair, true, false);
        DeliverSide(pair, false, false);
        return;
    }
    }
}

void PhysicsWorld::Impl::DeliverExitsOf(ColliderEntry& e)
{
    const std::size_t first = leaving.size();
    for (const Pair& pair : pairs)
        if ((pair.a == e.id || pair.b == e.id) && pair.entered)
            leaving.push_back(pair);
    std::erase_if(pairs, [&](const Pair& pair) { return pair.a == e.id || pair.b == e.id; });
    // Switched off by a contact callback: the exit waits its turn, so that no
    // side hears of an exit before the entry that is still being delivered.
    // A callback may push onto `leaving` meanwhile, so each pair is copied out.
    const std::size_t last = leaving.size();
    for (std::size_t i = first; i < last; ++i)
    {
        const PendingEvent exit{ContactEvent::Exit, leaving[i]};
        if (dispatchDepth > 0)
            events.push_back(exit);
        else
            Dispatch(exit);
    }
    leaving.resize(first);
}

// ---------------------------------------------------------------------------
// Queries
//
// Rays use Bullet's broadphase to find candidates and test the shapes
// themselves: boxes, spheres and capsules have exact closed forms that are
// both faster and more precise than a general convex cast. As with the
// usual engines, a ray that starts inside a collider does not hit it.

namespace
{
struct RayFilter
{
    LayerMask mask;
    bool hitTriggers = false;

    bool Accepts(const ColliderEntry& e) const
    {
        if (!e.live || !e.collider || !e.built)
            return false;
        // Read the live values: a layer change this frame counts at once.
        return mask.Contains(e.collider->GetLayer()) && (hitTriggers || !e.collider->isTrigger);
    }
};

struct RayCandidate
{
    ColliderEntry* entry = nullptr;
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

struct LocalRay
{
    glm::vec3 origin;
    glm::vec3 direction; // unit length
};

// Into the shape's frame (rotation and centre; scale is already in its sizes).
LocalRay ToLocal(const btTransform& pose, glm::vec3 origin, glm::vec3 direction)
{
    const btMatrix3x3& basis = pose.getBasis();
    // v * M is the transpose applied to v: back into the shape's axes.
    const btVector3 o = (ToBt(origin) - pose.getOrigin()) * basis;
    const btVector3 d = ToBt(direction) * basis;
    return LocalRay{ToGlm(o), ToGlm(d)};
}

bool RayBox(const LocalRay& ray, glm::vec3 half, float& t, glm::vec3& normal)
{
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(ray.direction[i]) < 1e-12f)
        {
            if (ray.origin[i] < -half[i] || ray.origin[i] > half[i])
                return false;
            continue;
        }
        const float inverse = 1.0f / ray.direction[i];
        float t1 = (-half[i] - ray.origin[i]) * inverse;
        float t2 = (half[i] - ray.origin[i]) * inverse;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > near)
        {
            near = t1;
            axis = i;
        }
        far = std::min(far, t2);
        if (near > far)
            return false;
    }
    if (axis < 0 || near < 0.0f)
        return false; // starts inside, or the box is behind
    t = near;
    normal = glm::vec3(0.0f);
    normal[axis] = ray.direction[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

bool RaySphere(glm::vec3 origin, glm::vec3 direction, glm::vec3 centre, float radius, float& t)
{
    const glm::vec3 oc = origin - centre;
    const float c = glm::dot(oc, oc) - radius * radius;
    if (c <= 0.0f)
        return false; // starts inside
    const float b = glm::dot(oc, direction);
    const float discriminant = b * b - c;
    if (b > 0.0f || discriminant < 0.0f)
        return false;
    t = -b - std::sqrt(discriminant);
    return t >= 0.0f;
}

// The segment runs along the local axis from -halfSegment to +halfSegment.
bool RayCapsule(const LocalRay& ray, int axis, float halfSegment, float radius, float& t, glm::vec3& normal)
{
    glm::vec3 a(0.0f), b(0.0f);
    a[axis] = -halfSegment;
    b[axis] = halfSegment;

    const auto onAxis = [&](glm::vec3 p)
    {
        glm::vec3 q(0.0f);
        q[axis] = glm::clamp(p[axis], -halfSegment, halfSegment);
        return q;
    };

    if (glm::length(ray.origin - onAxis(ray.origin)) <= radius)
        return false; // starts inside

    float best = std::numeric_limits<float>::infinity();
    // The side: a ray against an infinite cylinder, kept where it meets the straight part.
    glm::vec3 o = ray.origin, d = ray.direction;
    o[axis] = 0.0f;
    d[axis] = 0.0f;
    const float qa = glm::dot(d, d);
    if (qa > 1e-12f)
    {
        const float qb = glm::dot(o, d);
        const float qc = glm::dot(o, o) - radius * radius;
        const float discriminant = qb * qb - qa * qc;
        if (discriminant >= 0.0f)
        {
            const float side = (-qb - std::sqrt(discriminant)) / qa;
            const float along = ray.origin[axis] + side * ray.direction[axis];
            if (side >= 0.0f && along >= -halfSegment && along <= halfSegment)
                best = side;
        }
    }
    // The two caps.
    for (const glm::vec3& end : {a, b})
    {
        float cap;
        if (RaySphere(ray.origin, ray.direction, end, radius, cap) && cap < best)
            best = cap;
    }
    if (!std::isfinite(best))
        return false;
    t = best;
    const glm::vec3 point = ray.origin + ray.direction * t;
    normal = glm::normalize(point - onAxis(point));
    return true;
}

// Exact ray test against one collider's scaled shape.
bool RayCollider(const ColliderEntry& e, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                 RayCandidate& out)
{
    const LocalRay ray = ToLocal(e.pose, origin, direction);
    float t = 0.0f;
    glm::vec3 normal(0.0f);
    bool hit = false;
    switch (e.shape.kind)
    {
    case ColliderShape::Kind::Box:
        hit = RayBox(ray, e.halfExtents, t, normal);
        break;
    case ColliderShape::Kind::Sphere:
        hit = RaySphere(ray.origin, ray.direction, glm::vec3(0.0f), e.radius, t);
        if (hit)
            normal = glm::normalize(ray.origin + ray.direction * t);
        break;
    case ColliderShape::Kind::Capsule:
        hit = RayCapsule(ray, e.axis, e.halfSegment, e.radius, t, normal);
        break;
    }
    if (!hit || t > maxDistance)
        return false;
    out.entry = const_cast<ColliderEntry*>(&e);
    out.distance = t;
    out.normal = ToGlm(e.pose.getBasis() * ToBt(normal));
    return true;
}

// Walks Bullet's two broadphase trees along the ray, nearer child first,
// testing the colliders in each leaf it reaches. For the nearest hit the
// search distance shrinks with every hit, so most of a crowded level is
// never visited.
class RayWalk
{
public:
    RayWalk(RayFilter filter, glm::vec3 origin, glm::vec3 direction, float maxDistance, bool nearestOnly)
        : _filter(filter), _origin(origin), _direction(direction), _limit(maxDistance),
          _nearestOnly(nearestOnly)
    {
        // A zero component gets a huge inverse instead of infinity, so the
        // slab test never meets 0 * infinity.
        for (int i = 0; i < 3; ++i)
            _inverse[i] = std::abs(direction[i]) < 1e-20f ? (direction[i] < 0.0f ? -1e30f : 1e30f)
                                                          : 1.0f / direction[i];
    }

    using Visit = RayVisit;

    template <typename OnHit> void Run(btDbvtBroadphase& broadphase, std::vector<Visit>& stack, OnHit&& onHit)
    {
        for (const btDbvt& tree : broadphase.m_sets)
        {
            float rootEntry = 0.0f;
            if (!tree.m_root || !Enters(tree.m_root->volume, rootEntry))
                continue;
            stack.clear();
            stack.push_back({tree.m_root, rootEntry});
            while (!stack.empty())
            {
                const Visit visit = stack.back();
                stack.pop_back();
                // A nearer hit found since it was pushed may rule it out now.
                if (visit.entry > _limit)
                    continue;
                const btDbvtNode* node = visit.node;
                if (node->isleaf())
                {
                    Leaf(*static_cast<const btBroadphaseProxy*>(node->data), onHit);
                    continue;
                }
                float near0 = 0.0f, near1 = 0.0f;
                const bool hit0 = Enters(node->childs[0]->volume, near0);
                const bool hit1 = Enters(node->childs[1]->volume, near1);
                // Pushed far first, so the near child is taken next.
                if (hit0 && hit1)
                {
                    if (near0 <= near1)
                    {
                        stack.push_back({node->childs[1], near1});
                        stack.push_back({node->childs[0], near0});
                    }
                    else
                    {
                        stack.push_back({node->childs[0], near0});
                        stack.push_back({node->childs[1], near1});
                    }
                }
                else if (hit0)
                    stack.push_back({node->childs[0], near0});
                else if (hit1)
                    stack.push_back({node->childs[1], near1});
            }
        }
    }

private:
    bool Enters(const btDbvtVolume& box, float& entry) const
    {
        // Branch-free slab test: this runs for every node the ray goes near.
        const btVector3& min = box.Mins();
        const btVector3& max = box.Maxs();
        const float x1 = (min.x() - _origin.x) * _inverse.x, x2 = (max.x() - _origin.x) * _inverse.x;
        const float y1 = (min.y() - _origin.y) * _inverse.y, y2 = (max.y() - _origin.y) * _inverse.y;
        const float z1 = (min.z() - _origin.z) * _inverse.z, z2 = (max.z() - _origin.z) * _inverse.z;
        const float t0 =
            std::max(std::max(0.0f, std::min(x1, x2)), std::max(std::min(y1, y2), std::min(z1, z2)));
        const float t1 =
            std::min(std::min(_limit, std::max(x1, x2)), std::min(std::max(y1, y2), std::max(z1, z2)));
        entry = t0;
        return t0 <= t1;
    }

    template <typename OnHit> void Leaf(const btBroadphaseProxy& proxy, OnHit& onHit)
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        const auto* h = static_cast<const Handle*>(object->getUserPointer());
        if (!h)
            return;
        if (h->collider)
            Test(*h->collider, onHit);
        else
            for (const ColliderEntry* child : h->body->children)
                Test(*child, onHit);
    }

    template <typename OnHit> void Test(const ColliderEntry& e, OnHit& onHit)
    {
        RayCandidate candidate;
        if (!_filter.Accepts(e) || !RayCollider(e, _origin, _direction, _limit, candidate))
            return;
        onHit(candidate);
        if (_nearestOnly)
            _limit = candidate.distance;
    }

    RayFilter _filter;
    glm::vec3 _origin, _direction, _inverse;
    float _limit;
    bool _nearestOnly;
};

bool PrepareRay(const char* what, glm::vec3 origin, glm::vec3& direction, float& maxDistance)
{
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance))
    {
        Log::Warning("PhysicsWorld::{}: the ray has non-finite values", what);
        return false;
    }
    const float length = glm::length(direction);
    if (length < 1e-8f)
    {
        Log::Warning("PhysicsWorld::{}: the ray has no direction", what);
        return false;
    }
    if (maxDistance <= 0.0f)
        return false;
    direction /= length;
    maxDistance = std::min(maxDistance, MaxQueryDistance);
    return true;
}

void FillHit(RaycastHit& hit, const RayCandidate& candidate, glm::vec3 origin, glm::vec3 direction)
{
    hit.distance = candidate.distance;
    hit.point = origin + direction * hit.distance;
    hit.normal = candidate.normal;
    hit.collider = candidate.entry->collider;
    hit.rigidbody = candidate.entry->body ? candidate.entry->body->rigidbody : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &hit.collider->GetTransform();
}
} // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers)
{
    if (_impl->shutDown || !PrepareRay("Raycast", origin, direction, maxDistance))
        return false;
    _impl->EnsureSynced();
    RayCandidate best;
    RayWalk walk(RayFilter{layerMask, _impl->HitTriggers(triggers)}, origin, direction, maxDistance, true);
    walk.Run(_impl->broadphase, _impl->rayStack,
             [&](const RayCandidate& candidate)
             {
                 // Ties go to the collider registered first, so results repeat.
                 if (!best.entry || candidate.distance < best.distance ||
                     (candidate.distance == best.distance && candidate.entry->serial < best.entry->serial))
                     best = candidate;
             });
    if (!best.entry)
        return false;
    FillHit(hit, best, origin, direction);
    return true;
}

int PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                             std::vector<RaycastHit>& hits, QueryTriggerInteraction triggers)
{
    if (_impl->shutDown || !PrepareRay("RaycastAll", origin, direction, maxDistance))
        return 0;
    _impl->EnsureSynced();
    std::vector<RayCandidate> found;
    RayWalk walk(RayFilter{layerMask, _impl->HitTriggers(triggers)}, origin, direction, maxDistance, false);
    walk.Run(_impl->broadphase, _impl->rayStack,
             [&](const RayCandidate& candidate) { found.push_back(candidate); });
    std::sort(found.begin(), found.end(),
              [](const RayCandidate& x, const RayCandidate& y) {
                  return x.distance != y.distance ? x.distance < y.distance
                                                  : x.entry->serial < y.entry->serial;
              });
    for (const RayCandidate& candidate : found)
    {
        RaycastHit hit;
        FillHit(hit, candidate, origin, direction);
        hits.push_back(hit);
    }
    return static_cast<int>(found.size());
}
} // namespace Engine
