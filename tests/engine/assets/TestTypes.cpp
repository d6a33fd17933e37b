/*
 * Describes the test types to the reflection system, so that content files can name their fields,
 * methods and enum values. Each Reflect specialization ties a text key to a member, some with
 * limits or display hints, and RegisterTestTypes then gives the types the names used in JSON. That
 * call has to come before any content that uses those names is loaded.
 */
#include "tests/engine/assets/ContentFixture.h"

namespace sf {

template <>
struct EnumNames<test::Mode> {
  // The texts are what content files write for a mode.
  static constexpr std::pair<const char*, test::Mode> values[] = {
      {"Idle", test::Mode::Idle}, {"Run", test::Mode::Run}, {"Jump", test::Mode::Jump}};
};

template <>
void Reflect<test::Release>(Reflector<test::Release>& r) {
  r.Field("flag", &test::Release::flag);
  r.Field("count", &test::Release::count).Range(0, 1000);
  r.Field("steps", &test::Release::steps).Range(0, 100);
}

template <>
void Reflect<test::Tuning>(Reflector<test::Tuning>& r) {
  r.Field("speed", &test::Tuning::speed);
  r.Field("label", &test::Tuning::label);
  // The key differs from the member's name: files say "releaseSettings".
  r.Field("releaseSettings", &test::Tuning::release);
  // A property goes through its getter and setter, so setting it runs SetServings instead of
  // writing a member directly.
  r.Property("servings", &test::Tuning::servings, &test::Tuning::SetServings).Range(1, 12);
}

template <>
void Reflect<test::Counter>(Reflector<test::Counter>& r) {
  r.Field("hits", &test::Counter::hits);
  // An event binding joins the registered type name and this name, as in "Counter.Add".
  r.Method("Add", &test::Counter::Add);
  r.Method("Ping", &test::Counter::Ping);
  r.Method("Say", &test::Counter::Say);
}

template <>
void Reflect<test::Kitchen>(Reflector<test::Kitchen>& r) {
  using K = test::Kitchen;
  r.Field("truth", &K::truth);
  r.Field("whole", &K::whole);
  r.Field("number", &K::number).Range(0, 10);
  r.Field("text", &K::text).HideUnless("truth");
  r.Field("mode", &K::mode);
  r.Field("pair", &K::pair).Range(-5, 5);
  r.Field("point", &K::point);
  r.Field("quad", &K::quad);
  r.Color("tint", &K::tint);
  r.Field("turn", &K::turn);
  r.Field("mask", &K::mask);
  r.LayerMask("rawMask", &K::rawMask);
  r.Field("curve", &K::curve);
  r.Field("wholes", &K::wholes).Range(0, 9);
  r.Field("ends", &K::ends);
  r.Field("release", &K::release);
  r.Field("releases", &K::releases);
  r.Field("target", &K::target);
  r.Field("counter", &K::counter);
  r.Field("tuning", &K::tuning);
  r.Field("spawn", &K::spawn);
  r.Field("onFire", &K::onFire);
  r.Field("targets", &K::targets);
}

namespace test {

void RegisterTestTypes() {
  ContentTypes::RegisterComponent<Counter>("Counter");
  ContentTypes::RegisterComponent<Kitchen>("Kitchen");
  ContentTypes::RegisterSettings<Tuning>("Tuning");
}

}  // namespace test
}  // namespace sf
