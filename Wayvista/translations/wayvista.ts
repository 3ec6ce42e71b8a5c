<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>wayvista::AboutBox</name>
    <message>
        <source>Licence: proprietary. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Sources and Credits…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::AppCommands</name>
    <message>
        <source>Show &amp;Globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Night Lights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Blue Marble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Cruises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bucket List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ba&amp;dges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Year in Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;hare Your Globe…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Places in My Photos…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;I&apos;m Here…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Cruise…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finding &amp;Places in Your Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Data Sources and Credits</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::BucketListView</name>
    <message>
        <source>Closest new place in each collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set your home to sort by distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bucket list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bucket list · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Been here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click ★ Want to go on any place to add it here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CheckInView</name>
    <message>
        <source>%1 isn&apos;t allowed to use your location. Allow it in your desktop&apos;s privacy settings, or mark visits from the globe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the zoo, aquarium, park or stadium you&apos;re at and check in with today&apos;s date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 away</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, give or take %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing close by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Been here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, been here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check in at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find places near me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your location is asked for once, when you press the button, and kept nowhere. To find it, your desktop&apos;s location service may look up nearby Wi-Fi networks online.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t find your location. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No location service is available on this computer. Find the place by searching, or mark visits from the globe.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::HomeEditor</name>
    <message>
        <source>City, optionally with its state or country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t find “%1”. Type a city, optionally with its state or country, like “Portland, Oregon” or “Lyon France”. Street addresses can&apos;t be searched on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finding…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Several places are called “%1”. Which one?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only used on this computer to sort places by distance.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::InspectorPanel</name>
    <message>
        <source>Hide Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick a place or a cruise on the globe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::NoticeBar</name>
    <message>
        <source>Records from an earlier version of %1 were found in %2. They are not shown: this folder holds a record store of its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The earlier records will be used from the next start of %1. The records shown now are kept aside beside them, not deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing will be kept this time: the record store can only be read, so your records are shown as they were stored, and nothing you add or change is saved. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some photos can&apos;t be shown: the part of the record store that holds them is damaged. Everything else was read, and a visit with such a photo can still be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing will be kept this time: the record store could not be opened, so the places, visits and cruises you add are lost when %1 quits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country and state borders can&apos;t be drawn on the maps: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The place catalog could not be loaded, so no places can be shown: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cruise port catalog could not be loaded, so no ports can be picked: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::RootView</name>
    <message>
        <source>Details closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> They could not be set up for the next start: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::StoreOwnership</name>
    <message>
        <source>%1 is already running with these records.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only one copy can use them at a time. Switch to its window, or quit it and start %1 again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::Updater</name>
    <message>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn’t check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No update information was found at the update address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check your internet connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 also checks on its own about once a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy was installed for you without an update feed: no feed address and key were given. To add them, install it again with “scripts/install-for-user --feed-url https://… --public-key …” (or with WAYVISTA_UPDATE_FEED_URL and WAYVISTA_UPDATE_PUBLIC_KEY set); it then checks for updates about once a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To get updates, install %1 from your distribution’s packages, or install it for yourself with “scripts/install-for-user” from its source folder, giving an update feed address and key: that copy checks for updates about once a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update it with your software centre or Ǐlatpak update”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update it with your package manager or software centre. A copy installed from source is updated by installing the new version the same way.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::badges</name>
    <message>
        <source>earned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Earned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Earned %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::moreApps</name>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::screens</name>
    <message>
        <source>This screen is not available yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Your Globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year in Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Badges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bucket List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Sources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&apos;m Here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Places in My Photos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
