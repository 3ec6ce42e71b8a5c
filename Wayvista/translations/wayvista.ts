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
    <name>wayvista::AppModel</name>
    <message>
        <source>Cruise %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, calling at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cruises: %1. Use the list to browse cruises.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 of %3 visited. Use the list to browse places.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoos · Aquariums · National Parks · Stadiums · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>place visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>places visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>continents</source>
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
    <name>wayvista::ClusterListView</name>
    <message>
        <source>Places here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See them on the map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nearby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 places here</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CollectionsSidebar</name>
    <message>
        <source>Collections</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruiseCard</name>
    <message>
        <source>Close the cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the cruise (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cruise %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruiseDetailView</name>
    <message>
        <source>The route is a smooth arc through the ports in order, not the ship&apos;s real track.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 port of call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ports of call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit this cruise (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit this cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this cruise, after asking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its ports and notes are removed too. Your place visits stay.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 deleted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruiseEditor</name>
    <message>
        <source>Start Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a Port of Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ship</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cruise line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set start and end dates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start and end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round trip (ends where it starts)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ports of call, in order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a port of call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabin, excursions, who came along…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the arrows (or drag) to put them in the order you sailed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western Caribbean 2024</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ship name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 added as port of call %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruiseLayout</name>
    <message>
        <source>Start · End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruiseLegend</name>
    <message>
        <source>Start / End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port of call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sailed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booked or wishlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Routes are drawn as smooth arcs, not sea lanes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruiseListModel</name>
    <message>
        <source>%1. Shows the cruise on the globe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruiseListView</name>
    <message>
        <source>Cruises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cruises yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the cruises you&apos;ve sailed, booked or dream about: the ship, the dates and every port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cruises match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose All above to see every cruise.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruiseStopsList</name>
    <message>
        <source>Your own port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+ %1 more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::CruisesSummaryCard</name>
    <message>
        <source>Cruises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add your first cruise to see its route.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick a cruise to see its route and ports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cruises, %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::GlobeScreen</name>
    <message>
        <source>The globe cannot be shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This display offers no OpenGL 3.3, which the globe needs. Your places and visits are unaffected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a cruise: ship, dates, start and end ports and the ports of call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share an image of your globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find a place or a cruise (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Turning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn Slowly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the globe turning on its own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let the globe turn slowly when idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the globe turning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let the globe turn slowly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the cruises as a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show these places as a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue Marble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Night Lights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch between the daytime Earth and night lights</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::GlobeSearchField</name>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoos, parks, stadiums, teams</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::GlobeSearchModel</name>
    <message>
        <source>No matches</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::GlobeView</name>
    <message>
        <source>Globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag or press the arrow keys to turn the globe, scroll or press + and − to zoom, click a pin or press Page Down and Page Up for the next and previous place in view.</source>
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
    <name>wayvista::LegendFold</name>
    <message>
        <source>Legend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide what the pins&apos; colours and signs mean</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::LegendStrip</name>
    <message>
        <source>Legend: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::LocalMapSheet</name>
    <message>
        <source>Map around %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zoo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aquarium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>national park</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stadium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not visited</source>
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
    <name>wayvista::PhotoScan</name>
    <message>
        <source>Stopped because another window started a scan. You can start it again here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PhotoScanResults</name>
    <message>
        <source>%1 ticked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark Visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark 1 Place Visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark %1 Places Visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A photo counts for a place when it was taken close by: about 1 km for a stadium or zoo, more for parks. Check the distance; a place next door can show up too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. Tick to mark as visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tick to mark as visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For reference: your globe counts a country once you&apos;ve marked a place there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On your globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, on your globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untick All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tick All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some folders could not be opened, so their photos were skipped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Places seen in your photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countries and states in your photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every place in your photos is already on your globe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None of your photos were taken at a listed place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None of the photos that could be read were taken at a listed place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tick the places you&apos;ve been</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PhotoScanView</name>
    <message>
        <source>your Pictures folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check that they exist and that you may open them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check that it exists and that you may open it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 can&apos;t open %2. %3, or add another folder. You can always mark places on the globe instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light up your globe from the photos you already have</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 can look at where and when your photos were taken and suggest the zoos, aquariums, parks and stadiums you&apos;ve been to, with the countries and states.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You pick which ones to mark. Nothing is marked for you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What it reads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only each photo&apos;s location and the date it was taken. Never the pictures themselves.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything happens on this computer. Nothing from your pictures is uploaded, and no map service is asked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing from your pictures is saved. Only the places you tick become visits, dated by your first photo there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It runs only when you click the button below, never on its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 reads only the folders listed above: your Pictures folder and any you add.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a Folder of Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading photo locations…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading photo locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only locations and dates, on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Places in My Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t read your pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location and date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What is saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When it runs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PhotoThumbnail</name>
    <message>
        <source>Your photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this photo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PinDropView</name>
    <message>
        <source>Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop a Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop a pin first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name this port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click the map where the port is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use This Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map. Click where the port is to drop a pin.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New port</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PlaceDetailView</name>
    <message>
        <source>Removed from your bucket list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added to your bucket list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look closer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Maps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open this place in your map program, or on OpenStreetMap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report a wrong place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a visit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Been here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a visit (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Want to go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On your bucket list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PlaceListModel</name>
    <message>
        <source>, Visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Not visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Want to go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select to show it on the globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its check button marks it as been here</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PlaceListView</name>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing here yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show on the globe: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Been here: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show it on the globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as been here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No places match.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Places you&apos;ve been show here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Places you want to go show here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PortOfCallRow</name>
    <message>
        <source>Port of call %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PortPicker</name>
    <message>
        <source>Nothing found for “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search ports: Cozumel, Juneau, Santorini…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t search the map. You can drop a pin instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PortPickerRows</name>
    <message>
        <source>Search the map for “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cruise ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No listed port matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Somewhere else</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A place from the map is saved with this cruise as your own port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop a pin on the map…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PortSlotButton</name>
    <message>
        <source>Choose…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not chosen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::PortTexts</name>
    <message>
        <source>Your port</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::Progress</name>
    <message>
        <source>%1 sailed · %2 · %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Badge earned: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::ProgressChip</name>
    <message>
        <source>Everything</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::RecapView</name>
    <message>
        <source>%1 – my %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your year as a share image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Making the image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busiest month: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, plus %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First new place: %1, %2</source>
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
    <name>wayvista::SeasonalLayer</name>
    <message>
        <source>Santa&apos;s sleigh is flying low over the places where it is midnight.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Santa&apos;s sleigh is flying around the globe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bats are flitting around the globe under a big orange moon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hearts are floating up around the globe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red, white and blue fireworks are bursting over the United States.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::SettingsView</name>
    <message>
        <source>%1 (data %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not being saved: the record store can only be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored: On this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not being saved: the record store could not be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue Marble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Night Lights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn slowly when idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seasonal scenes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Santa flies round the globe at Christmas. Shown still when your desktop&apos;s animations are turned off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distances in miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find places in my photos…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export visits (CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save visits as CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Widget preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put it on your desktop with Wayvista Widgets: open it from your applications and choose Add.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data sources and credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved “%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::ShareButtons</name>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share poster (3240 × 4050)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save poster…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Making the poster…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a print-size poster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (Poster, %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::ShareView</name>
    <message>
        <source>My places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 – my places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview of your share image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Making the image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::SidebarModel</name>
    <message>
        <source>Everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cruises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Cruise…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New cruise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stadiums</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bucket List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Badges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year in Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Your Globe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 earned</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::SourcesView</name>
    <message>
        <source>%1&apos;s own catalog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoos, aquariums, national parks, stadiums and cruise ports, chosen and placed by hand and checked by machine against the GeoNames cities and the Natural Earth outlines below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>League lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teams and home venues for each league, checked by hand against public sources (2026 seasons). Team, venue and league names are used only as facts. No logos; not affiliated with or endorsed by any league, team, venue, zoo, aquarium or park.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maps of a place and of the places nearby, finding a city and dropping a pin for your own cruise ports: all drawn and searched on this computer from the imagery, outlines and cities above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 places, data version %2. Coverage is best in North America, Europe and Japan; some regions have fewer listed zoos and parks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 licence: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something wrong?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report a wrong place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suggest a place we&apos;re missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On any place, “Report a wrong place” sends its id so it can be fixed in a later version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing on this computer could open it. The address is %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Earth</source>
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
    <name>wayvista::VisitActions</name>
    <message>
        <source>Every one of the %1 %2. Amazing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: been here ✓</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 place marked as visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 places marked as visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t save. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t save: the disk is full. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t set home: that location is not on the map.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::VisitCard</name>
    <message>
        <source>Add Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures (*.jpg *.jpeg *.png *.gif *.bmp *.heic *.heif);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Photos…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add photos from your Pictures folder or any other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing photos…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visited on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visit options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove this visit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visit on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove this visit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its note and photos are removed too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visit removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing photos… %p%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing %1 batches of photos… %p%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: who you went with, what you saw…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visit with no date</source>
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
    <message>
        <source>%1 of %2 earned</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::cruisetexts</name>
    <message>
        <source>night</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 night at sea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 nights at sea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 booked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 on the wishlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 listed ports</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::globetexts</name>
    <message>
        <source>Cruises</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete. Every one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closest new: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 to go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sailed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wishlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Been</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Want to go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which cruises to show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which places to show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>visited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not visited</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::kit</name>
    <message>
        <source>Opens %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 visits.csv</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::kit::DateField</name>
    <message>
        <source>Choose a day from %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a day on or after %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a day on or before %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::kit::SearchField</name>
    <message>
        <source>Clear the search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::kit::SheetChrome</name>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::kit::StarRating</name>
    <message>
        <source>Rating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of 5 stars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 star</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stars</source>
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
    <name>wayvista::photos</name>
    <message>
        <source>larger than 64 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large at %1 × %2 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large to read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>took too long to read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>couldn&apos;t be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a picture Wayvista can read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEIC pictures can&apos;t be read here; save it as JPEG first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t add 1 file: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t add %1 files: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::photoscantexts</name>
    <message>
        <source>%1 photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First seen %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 photo read, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 photos read, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 with a location. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 place found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 places found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (%1 already on your globe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 folder could not be opened, so its photos were skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 folders could not be opened, so their photos were skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. The first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 photo could not be read, so it was left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. It is in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 photos could not be read, so they were left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. The first is in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 away</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::placeLinks</name>
    <message>
        <source>No mail program could be started on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program to open the map was found on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source: National Park Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source: the %1 catalog, checked against GeoNames and Natural Earth</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::placelist</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>places</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::recap</name>
    <message>
        <source>My %1 in places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>continents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new place in </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new places in </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>visit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>visits</source>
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
<context>
    <name>wayvista::share</name>
    <message>
        <source>Couldn&apos;t share</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wayvista::sidebar</name>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
